#include "platform/byte_search.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace karvo {
namespace {

constexpr std::size_t kMarkedBytes = 64;

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20; }

}  // namespace

std::uint64_t MarkControlBytesOneByOne(const char* bytes) {
  std::uint64_t marks = 0;
  for (std::size_t i = 0; i < kMarkedBytes; ++i) {
    if (IsControl(bytes[i])) marks |= std::uint64_t{1} << i;
  }
  return marks;
}

std::uint64_t MarkPairsOneByOne(const char* bytes, const char* first, const char* second) {
  std::uint64_t marks = 0;
  for (std::size_t i = 0; i < kMarkedBytes; ++i) {
    const bool isFirst = bytes[i] == first[0] && bytes[i + 1] == first[1];
    const bool isSecond = bytes[i] == second[0] && bytes[i + 1] == second[1];
    if (isFirst || isSecond) marks |= std::uint64_t{1} << i;
  }
  return marks;
}

#if defined(__SSE2__)

namespace {

__m128i Load16(const char* bytes) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

}  // namespace

// A byte is a control byte when the unsigned minimum of it and 0x1F is
// itself; each compare gives the answers for 16 bytes as 16 bits.
std::uint64_t MarkControlBytes(const char* bytes) {
  const __m128i highestControl = _mm_set1_epi8(0x1F);
  std::uint64_t marks = 0;
  for (std::size_t i = 0; i < kMarkedBytes; i += 16) {
    const __m128i block = Load16(bytes + i);
    const __m128i isControl = _mm_cmpeq_epi8(_mm_min_epu8(block, highestControl), block);
    const auto bits = static_cast<std::uint16_t>(_mm_movemask_epi8(isControl));
    marks |= std::uint64_t{bits} << i;
  }
  return marks;
}

// The 16 bytes from i and the 16 from i + 1 are compared with the pairs'
// first and second bytes at once.
std::uint64_t MarkPairs(const char* bytes, const char* first, const char* second) {
  const __m128i first0 = _mm_set1_epi8(first[0]);
  const __m128i first1 = _mm_set1_epi8(first[1]);
  const __m128i second0 = _mm_set1_epi8(second[0]);
  const __m128i second1 = _mm_set1_epi8(second[1]);
  std::uint64_t marks = 0;
  for (std::size_t i = 0; i < kMarkedBytes; i += 16) {
    const __m128i here = Load16(bytes + i);
    const __m128i next = Load16(bytes + i + 1);
    const __m128i isFirst =
        _mm_and_si128(_mm_cmpeq_epi8(here, first0), _mm_cmpeq_epi8(next, first1));
    const __m128i isSecond =
        _mm_and_si128(_mm_cmpeq_epi8(here, second0), _mm_cmpeq_epi8(next, second1));
    const auto bits =
        static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_or_si128(isFirst, isSecond)));
    marks |= std::uint64_t{bits} << i;
  }
  return marks;
}

#else

std::uint64_t MarkControlBytes(const char* bytes) { return MarkControlBytesOneByOne(bytes); }

std::uint64_t MarkPairs(const char* bytes, const char* first, const char* second) {
  return MarkPairsOneByOne(bytes, first, second);
}

#endif

}  // namespace karvo
