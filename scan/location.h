#pragma once

#include <cstdint>

namespace karvo::scan {

/// A place in a file of the scan: the file's index in the scan's list of
/// files, the line counted from 1 (a line ends at LF; a CR before it belongs
/// to the line end) and the column counted in bytes from 1, as editors jump.
struct Location {
  std::uint32_t file = 0;
  std::uint32_t line = 0;
  std::uint32_t column = 0;

  friend bool operator==(const Location& a, const Location& b) {
    return a.file == b.file && a.line == b.line && a.column == b.column;
  }
  friend bool operator<(const Location& a, const Location& b) {
    if (a.file != b.file) return a.file < b.file;
    if (a.line != b.line) return a.line < b.line;
    return a.column < b.column;
  }
};

}  // namespace karvo::scan
