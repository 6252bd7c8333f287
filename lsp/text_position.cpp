#include "lsp/text_position.h"

#include <algorithm>
#include <utility>

namespace karvo::lsp {

namespace {

/// The bytes of the well-formed UTF-8 sequence at the start of bytes; 0
/// when its first byte begins none.
std::size_t SequenceLength(std::string_view bytes) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char first = byte(0);
  if (first < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    if (first == 0xE0) low = 0xA0;   // no overlong forms
    if (first == 0xED) high = 0x9F;  // no surrogates
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    if (first == 0xF0) low = 0x90;
    if (first == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (bytes.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

/// Walks the line's characters in UTF-16 code units until stop, given a
/// character's byte offset, the units before it and its own, says to stop
/// there; the offset and the units where it stopped (the line's end at the
/// latest).
template <typename Stop>
std::pair<std::size_t, std::uint32_t> WalkUnits(std::string_view line, Stop stop) {
  std::size_t offset = 0;
  std::uint32_t units = 0;
  while (offset < line.size()) {
    const std::size_t length = SequenceLength(line.substr(offset));
    const std::uint32_t width = length == 4 ? 2 : 1;
    if (stop(offset, units, width)) break;
    offset += std::max<std::size_t>(length, 1);
    units += width;
  }
  return {offset, units};
}

}  // namespace

std::size_t ByteColumn(std::string_view line, std::uint32_t character, PositionEncoding encoding) {
  if (encoding == PositionEncoding::kUtf8) return std::min<std::size_t>(character, line.size());
  return WalkUnits(line, [character](std::size_t, std::uint32_t units,
                                     std::uint32_t width) { return units + width > character; })
      .first;
}

std::uint32_t CharacterColumn(std::string_view line, std::size_t byteColumn,
                              PositionEncoding encoding) {
  const std::size_t column = std::min(byteColumn, line.size());
  if (encoding == PositionEncoding::kUtf8) return static_cast<std::uint32_t>(column);
  return WalkUnits(line, [column](std::size_t offset, std::uint32_t,
                                  std::uint32_t) { return offset >= column; })
      .second;
}

namespace {

/// The offset of the start of the line; the text's size past the last line.
std::size_t LineStart(std::string_view text, std::uint32_t line) {
  std::size_t start = 0;
  for (std::uint32_t l = 0; l < line; ++l) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) return text.size();
    start = end + 1;
  }
  return start;
}

}  // namespace

std::string_view LineOf(std::string_view text, std::uint32_t line) {
  const std::size_t start = LineStart(text, line);
  std::string_view rest = text.substr(start);
  rest = rest.substr(0, rest.find('\n'));
  if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
  return rest;
}

TextLines::TextLines(std::string_view text) : text_(text) {
  starts_.push_back(0);
  for (std::size_t end = text.find('\n'); end != std::string_view::npos;
       end = text.find('\n', end + 1)) {
    starts_.push_back(end + 1);
  }
}

std::string_view TextLines::Line(std::uint32_t line) const {
  if (line >= starts_.size()) return {};
  std::string_view rest = text_.substr(starts_[line]);
  rest = rest.substr(0, rest.find('\n'));
  if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
  return rest;
}

std::size_t OffsetOf(std::string_view text, TextPosition position, PositionEncoding encoding) {
  const std::size_t start = LineStart(text, position.line);
  return start + ByteColumn(LineOf(text, position.line), position.character, encoding);
}

void ReplaceRange(std::string& text, TextPosition start, TextPosition end,
                  std::string_view replacement, PositionEncoding encoding) {
  const std::size_t from = OffsetOf(text, start, encoding);
  const std::size_t to = std::max(from, OffsetOf(text, end, encoding));
  text.replace(from, to - from, replacement);
}

}  // namespace karvo::lsp
