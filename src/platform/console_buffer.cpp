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

// A source shows a line per declaration and call: the usual line, which fits
// in what is left of the buffer, is copied there whole.
void ConsoleBuffer::ShowLine(std::string_view text) {
  if (!failed_ && text.size() + lineEnd_.size() <= held_.size() - length_) {
    char* const free = held_.data() + length_;
    // An empty line may have no data at all, which memcpy must not be given.
    if (!text.empty()) std::memcpy(free, text.data(), text.size());
    std::memcpy(free + text.size(), lineEnd_.data(), lineEnd_.size());
    length_ += text.size() + lineEnd_.size();
  } else {
    Show(text);
    Show(lineEnd_);
  }
  if (showEachLine_) Flush();
}

bool ConsoleBuffer::Flush() {
  const std::string_view pending(held_.data(), length_);
  length_ = 0;
  if (!pending.empty() && !failed_ && !writer_(pending)) failed_ = true;
  return !failed_;
}

}  // namespace karvo
