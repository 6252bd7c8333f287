#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/system.h"
#include "platform/text.h"

namespace karvo {

constexpr std::size_t kLineWidth = 80;

/// Reads the open source file as records of 80 columns, streaming it through
/// a fixed buffer. A line ends at LF or CR LF; any other CR is dropped; a TAB
/// advances to the next column that is a multiple of 8 (counted from 0);
/// Ctrl-Z ends the file; a longer line gives several records. Lines with "*"
/// in column 1 are comment lines: counted, never delivered.
class LineReader {
 public:
  /// Begins a new source: line number 0, nothing buffered.
  void Start();

  /// Reads lines until one is delivered (true) or the source ends (false).
  /// The line number counts every line read, comment lines and the read that
  /// finds the end included, so an empty source ends with line number 1.
  bool ReadSourceLine(System& system);

  const Text<kLineWidth>& Line() const { return line_; }
  std::uint32_t LineNumber() const { return lineNumber_; }
  /// Set when the source ended because a read failed; a line the failed read
  /// cut short is not delivered.
  bool ReadFailed() const { return readFailed_; }

 private:
  bool ReadRecord(System& system);
  bool Refill(System& system);

  std::array<char, std::size_t{64} * 1024> buffer_;
  std::size_t position_ = 0;
  std::size_t length_ = 0;
  bool streamEnded_ = false;
  bool readFailed_ = false;
  bool sourceEnded_ = false;
  Text<kLineWidth> line_;
  std::uint32_t lineNumber_ = 0;
};

}  // namespace karvo
