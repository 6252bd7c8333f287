#pragma once

#include <cstddef>
#include <cstdint>

namespace karvo {

/// Marks the control characters (bytes below 0x20: line ends, TAB, Ctrl-Z and
/// the rest) among 64 bytes: bit i of the answer is set when bytes[i] is one.
/// Looks at 16 bytes at a time where the processor can.
std::uint64_t MarkControlBytes(const char* bytes);

/// The same, one byte after the other: the portable path, and the reference
/// the vector path is tested against.
std::uint64_t MarkControlBytesOneByOne(const char* bytes);

/// Marks where a pair of bytes begins among 64 bytes: bit i of the answer is
/// set when bytes[i] and bytes[i + 1] are first[0], first[1] or second[0],
/// second[1]. Reads 65 bytes.
std::uint64_t MarkPairs(const char* bytes, const char* first, const char* second);
std::uint64_t MarkPairsOneByOne(const char* bytes, const char* first, const char* second);

/// The number of the lowest bit set in marks, which must not be 0.
inline std::size_t LowestMark(std::uint64_t marks) {
  return static_cast<std::size_t>(__builtin_ctzll(marks));
}

}  // namespace karvo
