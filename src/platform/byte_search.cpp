#include "platform/byte_search.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace karvo {
namespace {

constexpr std::size_t kMarkedBytes = 64;

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20; }

}  // namespace

BlockMarks MarkBlockOneByOne(const char* bytes, const char* first, const char* second) {
  BlockMarks marks;
  for (std::size_t i = 0; i < kMarkedBytes; ++i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (IsControl(bytes[i])) marks.controls |= bit;
    const bool isFirst = bytes[i] == first[0] && bytes[i + 1] == first[1];
    const bool isSecond = bytes[i] == second[0] && bytes[i + 1] == second[1];
    if (isFirst || isSecond) marks.pairs |= bit;
  }
  return marks;
}

#if defined(__SSE2__)

namespace {

__m128i Load16(const char* bytes) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

std::uint64_t Bits16(__m128i answers) {
  return static_cast<std::uint16_t>(_mm_movemask_epi8(answers));
}

}  // namespace

// A byte is a control byte when the unsigned minimum of it and 0x1F is
// itself. For the pairs, the 16 bytes from i and the 16 from i + 1 are
// compared with the pairs' first and second bytes at once.
BlockMarks MarkBlock(const char* bytes, const char* first, const char* second) {
  const __m128i highestControl = _mm_set1_epi8(0x1F);
  const __m128i first0 = _mm_set1_epi8(first[0]);
  const __m128i first1 = _mm_set1_epi8(first[1]);
  const __m128i second0 = _mm_set1_epi8(second[0]);
  const __m128i second1 = _mm_set1_epi8(second[1]);
  BlockMarks marks;
  for (std::size_t i = 0; i < kMarkedBytes; i += 16) {
    const __m128i here = Load16(bytes + i);
    const __m128i next = Load16(bytes + i + 1);
    const __m128i isControl = _mm_cmpeq_epi8(_mm_min_epu8(here, highestControl), here);
    const __m128i isFirst =
        _mm_and_si128(_mm_cmpeq_epi8(here, first0), _mm_cmpeq_epi8(next, first1));
    const __m128i isSecond =
        _mm_and_si128(_mm_cmpeq_epi8(here, second0), _mm_cmpeq_epi8(next, second1));
    marks.controls |= Bits16(isControl) << i;
    marks.pairs |= Bits16(_mm_or_si128(isFirst, isSecond)) << i;
  }
  return marks;
}

#else

BlockMarks MarkBlock(const char* bytes, const char* first, const char* second) {
  return MarkBlockOneByOne(bytes, first, second);
}

#endif

}  // namespace karvo
