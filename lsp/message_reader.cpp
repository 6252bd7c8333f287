#include "lsp/message_reader.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

namespace karvo::lsp {
namespace {

constexpr std::string_view kContentLength = "content-length";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kHeaderEnd = "\r\n\r\n";
constexpr std::size_t kReadPiece = std::size_t{64} * 1024;

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool SameCaseBlind(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A header name is a token: visible characters other than the colon.
bool IsHeaderName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(),
                                      [](char c) { return c > ' ' && c < 0x7f && c != ':'; });
}

// Decimal digits alone, up to kMaxBodyBytes.
std::optional<std::size_t> BodyLength(std::string_view value) {
  if (value.empty()) return std::nullopt;
  std::size_t length = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    length = length * 10 + static_cast<std::size_t>(c - '0');
    if (length > MessageReader::kMaxBodyBytes) return std::nullopt;
  }
  return length;
}

// The Content-Length of a block of header lines, each ended by CR LF;
// nothing when a line is no header or the length is missing, not a number
// or given twice.
std::optional<std::size_t> ContentLengthOf(std::string_view lines) {
  std::optional<std::size_t> length;
  while (!lines.empty()) {
    const std::size_t end = lines.find(kLineEnd);
    const std::string_view line = lines.substr(0, end);
    lines.remove_prefix(end + kLineEnd.size());
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || !IsHeaderName(line.substr(0, colon))) {
      return std::nullopt;
    }
    if (!SameCaseBlind(line.substr(0, colon), kContentLength)) continue;
    if (length) return std::nullopt;
    length = BodyLength(TrimBlanks(line.substr(colon + 1)));
    if (!length) return std::nullopt;
  }
  return length;
}

}  // namespace

MessageReader::MessageReader(ByteInput& input) : input_(input) {}

MessageReader::Header MessageReader::ReadHeader() const {
  Header header;
  const std::size_t end = buffer_.find(kHeaderEnd, start_);
  if (end == std::string::npos) {
    if (buffer_.size() - start_ > kMaxHeaderBytes) header.state = HeaderState::kUnreadable;
    return header;
  }
  const std::string_view lines =
      std::string_view(buffer_).substr(start_, end + kLineEnd.size() - start_);
  const std::optional<std::size_t> length = ContentLengthOf(lines);
  if (!length || lines.size() > kMaxHeaderBytes) {
    header.state = HeaderState::kUnreadable;
    return header;
  }
  header.state = HeaderState::kReadable;
  header.bodyStart = end + kHeaderEnd.size();
  header.bodyLength = *length;
  return header;
}

// Moves to the next "Content-Length" (case-blind) in the bytes read; when
// there is none yet, keeps only the bytes that may begin one.
bool MessageReader::SkipToContentLength() {
  const auto found = std::search(buffer_.begin() + static_cast<std::ptrdiff_t>(start_),
                                 buffer_.end(), kContentLength.begin(), kContentLength.end(),
                                 [](char x, char y) { return Lower(x) == y; });
  if (found != buffer_.end()) {
    Skip(static_cast<std::size_t>(found - buffer_.begin()) - start_);
    return true;
  }
  const std::size_t kept = ended_ ? 0 : kContentLength.size() - 1;
  const std::size_t held = buffer_.size() - start_;
  if (held > kept) Skip(held - kept);
  return false;
}

void MessageReader::Skip(std::size_t count) {
  start_ += count;
  skipped_ += count;
}

ReadStep MessageReader::NextBuffered(std::string* body) {
  for (;;) {
    if (searching_) {
      if (!SkipToContentLength()) return ended_ ? ReadStep::kEnd : ReadStep::kNeedBytes;
      searching_ = false;
    }
    const Header header = ReadHeader();
    if (header.state == HeaderState::kUnreadable) {
      // Past this block's first byte, so that its own Content-Length, if it
      // begins there, is not found again.
      Skip(1);
      searching_ = true;
      continue;
    }
    const bool whole = header.state == HeaderState::kReadable &&
                       buffer_.size() - header.bodyStart >= header.bodyLength;
    if (!whole) {
      if (!ended_) return ReadStep::kNeedBytes;
      Skip(buffer_.size() - start_);
      return ReadStep::kEnd;
    }
    body->assign(buffer_, header.bodyStart, header.bodyLength);
    start_ = header.bodyStart + header.bodyLength;
    return ReadStep::kMessage;
  }
}

bool MessageReader::ReadMore() {
  if (ended_) return false;
  DropTakenBytes();
  const std::size_t held = buffer_.size();
  buffer_.resize(held + kReadPiece);
  const std::size_t got = input_.Read(&buffer_[held], kReadPiece);
  buffer_.resize(held + got);
  ended_ = got == 0;
  return !ended_;
}

// Keeps the buffer from growing with the bytes already taken: they go once
// they are more than half of it.
void MessageReader::DropTakenBytes() {
  if (start_ == 0 || start_ < buffer_.size() / 2) return;
  buffer_.erase(0, start_);
  start_ = 0;
}

bool MessageReader::Next(std::string* body) {
  for (;;) {
    const ReadStep step = NextBuffered(body);
    if (step != ReadStep::kNeedBytes) return step == ReadStep::kMessage;
    ReadMore();
  }
}

}  // namespace karvo::lsp
