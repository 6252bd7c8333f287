#pragma once

#include <cstddef>
#include <cstdint>

namespace karvo {

/// Marks of 64 bytes: bit i of a mark is set for bytes[i].
struct BlockMarks {
  /// A control character: a byte below 0x20 (line ends, TAB, Ctrl-Z, ...).
  std::uint64_t controls = 0;
  /// The start of one of two pairs: bytes[i], bytes[i + 1] are first[0],
  /// first[1] or second[0], second[1].
  std::uint64_t pairs = 0;
};

/// Marks 64 bytes, reading 65. Looks at 16 bytes at a time where the
/// processor can.
BlockMarks MarkBlock(const char* bytes, const char* first, const char* second);

/// The same, one byte after the other: the portable path, and the reference
/// the vector path is tested against.
BlockMarks MarkBlockOneByOne(const char* bytes, const char* first, const char* second);

/// The number of the lowest bit set in marks, which must not be 0.
inline std::size_t LowestMark(std::uint64_t marks) {
  return static_cast<std::size_t>(__builtin_ctzll(marks));
}

}  // namespace karvo
