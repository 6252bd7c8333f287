#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/client_session.h"

namespace karvo::lsp {

/// A position as the protocol gives it: the line counted from 0 and the
/// character within it counted from 0 in the negotiated encoding.
struct TextPosition {
  std::uint32_t line = 0;
  std::uint32_t character = 0;
};

/// The bytes of a line before the character: in UTF-16 code units each
/// well-formed UTF-8 sequence counts one unit (two beyond the BMP) and each
/// byte of none one unit, as scan's Utf16Units counts them. A character
/// inside a surrogate pair is taken as the pair's start; one past the line's
/// end as its end.
std::size_t ByteColumn(std::string_view line, std::uint32_t character, PositionEncoding encoding);

/// The character of the byte column of a line, counted the same way; a
/// column past the line's end is taken as its end.
std::uint32_t CharacterColumn(std::string_view line, std::size_t byteColumn,
                              PositionEncoding encoding);

/// The line of a text counted from 0, without its line end (LF, or CR LF);
/// empty past the last line.
std::string_view LineOf(std::string_view text, std::uint32_t line);

/// The lines of a text, found once: a line is then had at once, where
/// LineOf reads the text from its start, which the places of thousands of
/// calls in one large file would make quadratic.
class TextLines {
 public:
  /// The text must outlive the lines, unchanged.
  explicit TextLines(std::string_view text);

  /// The line counted from 0, as LineOf gives it.
  std::string_view Line(std::uint32_t line) const;

 private:
  std::string_view text_;
  /// The offset of each line's start.
  std::vector<std::size_t> starts_;
};

/// The offset in the text of a position; a position past the end of its
/// line is taken as that end, past the last line as the end of the text.
std::size_t OffsetOf(std::string_view text, TextPosition position, PositionEncoding encoding);

/// Replaces the range from start to end of the text (end before start is
/// taken as start) with the bytes of replacement.
void ReplaceRange(std::string& text, TextPosition start, TextPosition end,
                  std::string_view replacement, PositionEncoding encoding);

}  // namespace karvo::lsp
