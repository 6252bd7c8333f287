#include "platform/console_buffer.h"

#include <algorithm>
#include <cstring>

namespace karvo {

void ConsoleBuffer::Show(std::string_view text) {
  while (!text.empty() && !failed_) {
    if (length_ == held_.size()) Flush();
    const std::size_t room = std::min(text.size(), held_.size() - length_);
    std::memcpy(held_.data() + length_, text.data(), room);
    length_ += room;
    text.remove_prefix(room);
  }
}

void ConsoleBuffer::ShowLine(std::string_view text) {
  Show(text);
  Show(lineEnd_);
  if (showEachLine_) Flush();
}

bool ConsoleBuffer::Flush() {
  const std::string_view pending(held_.data(), length_);
  length_ = 0;
  if (!pending.empty() && !failed_ && !writer_(pending)) failed_ = true;
  return !failed_;
}

}  // namespace karvo
