#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace karvo {

/// Console text held back and written in large pieces: a large source shows
/// millions of short lines, and each write is a call into the system. After
/// the first failed write the console is given up: what it holds and
/// everything shown later is dropped.
class ConsoleBuffer {
 public:
  /// Writes all the bytes to the console; false when it could not.
  using Writer = bool (*)(std::string_view bytes);

  /// With showEachLine, every line is written as soon as it is complete, as
  /// a console that a person watches wants it.
  ConsoleBuffer(Writer writer, std::string_view lineEnd, bool showEachLine)
      : writer_(writer), lineEnd_(lineEnd), showEachLine_(showEachLine) {}

  void Show(std::string_view text);
  void ShowLine(std::string_view text);
  /// Writes out what is held back. False when some text could not be
  /// written, now or earlier.
  bool Flush();
  /// Gives the console up, as after a failed write: nothing is written any
  /// more, and Flush answers false.
  void GiveUp() { failed_ = true; }

 private:
  Writer writer_;
  std::string_view lineEnd_;
  bool showEachLine_;
  std::array<char, std::size_t{64} * 1024> held_;
  std::size_t length_ = 0;
  bool failed_ = false;
};

}  // namespace karvo
