#include "analysis/line_reader.h"

#include <algorithm>

namespace karvo {
namespace {

constexpr char kEndOfFileMark = '\x1A';
constexpr std::size_t kTabStop = 8;

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20; }

}  // namespace

void LineReader::Start() {
  position_ = 0;
  length_ = 0;
  streamEnded_ = false;
  readFailed_ = false;
  sourceEnded_ = false;
  lineNumber_ = 0;
}

bool LineReader::ReadSourceLine(System& system) {
  for (;;) {
    if (!sourceEnded_ && !ReadRecord(system)) sourceEnded_ = true;
    ++lineNumber_;
    if (sourceEnded_) return false;
    if (line_[0] != '*') return true;
  }
}

// Fills line_ with the next record; false when the source holds none.
bool LineReader::ReadRecord(System& system) {
  line_.Clear();
  std::size_t column = 0;
  for (;;) {
    // A last line without line end still counts; one cut short by a failed read does not.
    if (position_ == length_ && !Refill(system)) return column > 0 && !readFailed_;
    const char c = buffer_[position_];
    if (c == '\n') {
      ++position_;
      return true;
    }
    if (c == '\r') {
      ++position_;
      continue;
    }
    if (c == kEndOfFileMark) {
      streamEnded_ = true;
      return column > 0;
    }
    if (column == kLineWidth) return true;  // the rest of the line is the next record
    if (c == '\t') {
      ++position_;
      column = (column / kTabStop + 1) * kTabStop;  // the record is blank there already
      continue;
    }
    // The character is stored, and the ordinary characters behind it with it, as
    // one run up to the end of the record or of the buffer: a third of the
    // instructions of a byte-by-byte copy.
    const std::size_t room = std::min(length_ - position_, kLineWidth - column);
    std::size_t run = 1;
    while (run < room && !IsControl(buffer_[position_ + run])) ++run;
    std::copy_n(buffer_.data() + position_, run, line_.Data() + column);
    column += run;
    position_ += run;
  }
}

bool LineReader::Refill(System& system) {
  if (streamEnded_) return false;
  position_ = 0;
  length_ = 0;
  switch (system.ReadSource(buffer_.data(), buffer_.size(), &length_)) {
    case ReadStep::kData:
      return true;
    case ReadStep::kEnd:
      break;
    case ReadStep::kFailed:
      readFailed_ = true;
      break;
  }
  streamEnded_ = true;
  return false;
}

}  // namespace karvo
