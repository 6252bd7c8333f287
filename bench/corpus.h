#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace karvo::bench {

/// splitmix64, written out here so that a seed gives the same corpus with
/// every compiler and standard library (the library's distributions do not).
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next();
  /// A number from 0 to bound - 1; bound is at least 1. The bounds used are
  /// small, so the bias of taking the remainder does not show.
  std::uint32_t Below(std::uint32_t bound) { return static_cast<std::uint32_t>(Next() % bound); }
  bool OneIn(std::uint32_t n) { return Below(n) == 0; }

 private:
  std::uint64_t state_;
};

/// One of the choices, a std::array or the like of string_views, at random.
template <typename Choices>
std::string_view Pick(Random& random, const Choices& choices) {
  return choices[random.Below(static_cast<std::uint32_t>(choices.size()))];
}

/// Appends value as exactly width decimal digits, with leading zeros.
void AppendDigits(std::string& out, std::uint32_t value, std::size_t width);

/// The seed of file number `file` of a corpus made with `seed`: each file has
/// a stream of its own, so a file's bytes do not depend on the files before it.
std::uint64_t FileSeed(std::uint64_t seed, std::uint32_t file);

/// Appends one source of PL1-like lines to out: a few procedures, their
/// statements, CALL lines (one line in eight), comments and blank lines,
/// with some TAB indents, CR LF line ends, lines longer than 80 columns and
/// lines numbered in columns 73 to 80. Stops at the first line end at or
/// past byteTarget appended bytes.
void AppendSource(std::string& out, Random& random, std::size_t byteTarget);

}  // namespace karvo::bench
