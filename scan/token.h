#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace karvo::scan {

enum class TokenKind : std::uint8_t {
  /// A name or keyword: letters, digits and the name characters _ $ @ #, and
  /// every byte from 0x80 up but the not sign; text in upper case (ASCII
  /// letters only: other bytes stand as they are).
  kName,
  /// A string literal, '...' or "...", which may span lines; text is what
  /// it holds, a doubled quote taken as one, line ends and what lies
  /// outside the margins left out; suffix is the letters directly behind
  /// the closing quote (B, B1 to B4, BX, X, XN, XU, G, GX, M, W, WX), upper case.
  kString,
  /// A number: a digit, then digits, letters, '.', and a sign directly
  /// behind E (1E-3); text as written, upper case.
  kNumber,
  /// An operator or a punctuation mark: ; : , ( ) . = + - * / % < > & | and
  /// the not sign, and the pairs -> ¬= <= >= ¬< ¬> ** || <> ; text as
  /// written, the not sign as "¬" whether the file holds 0xAC or C2 AC.
  kSymbol,
  /// A librarian include at the start of a line, -INC NAME or ++INCLUDE
  /// NAME: text is the member's name, as written, and the place is the
  /// name's; the rest of the line belongs to it.
  kLibrarianInclude,
  /// The end of the text: the end of the file, or where an unterminated
  /// comment or string stopped the lexer.
  kEnd,
};

/// The text of a token, held in the token itself up to kHeldInPlace bytes,
/// as nearly every name, number and symbol is, and in a string beside it
/// when longer. Held in a string, the text of each name took a call to
/// append it: 2.8 % of the instructions over 10,019 files.
class TokenText {
 public:
  static constexpr std::size_t kHeldInPlace = 32;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const char* data() const { return size_ <= kHeldInPlace ? held_.data() : long_.data(); }
  /// Read as text wherever a string_view is asked for.
  operator std::string_view() const { return {data(), size_}; }
  char operator[](std::size_t i) const { return data()[i]; }
  char back() const { return data()[size_ - 1]; }

  /// Empties the text; a long one's string keeps its room for the next.
  void clear() { size_ = 0; }
  /// Makes count more bytes at the end, to be written where the pointer
  /// returned points.
  char* Extend(std::size_t count) {
    const std::size_t from = size_;
    size_ += count;
    if (size_ <= kHeldInPlace) return held_.data() + from;
    if (from <= kHeldInPlace) long_.assign(held_.data(), from);
    long_.resize(size_);
    return &long_[from];
  }
  void append(const char* bytes, std::size_t count) {
    if (count > 0) std::memcpy(Extend(count), bytes, count);
  }
  void append(std::string_view text) { append(text.data(), text.size()); }
  void push_back(char c) { *Extend(1) = c; }

 private:
  std::size_t size_ = 0;
  std::array<char, kHeldInPlace> held_{};
  /// The whole text, once longer than kHeldInPlace.
  std::string long_;
};

/// One token with the place of its first byte (for a string, its opening
/// quote: contentColumn is that of its first character inside the quotes).
struct Token {
  TokenKind kind = TokenKind::kEnd;
  TokenText text;
  std::string suffix;
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  std::uint32_t contentColumn = 0;
  /// No blank, comment or line end stands between this token and the one
  /// before it (so that a string suffix or "NAME:" can be told).
  bool joined = false;

  /// By size first: the reader asks this of nearly every token.
  bool Is(TokenKind k, std::string_view t) const {
    return kind == k && std::string_view(text) == t;
  }
  bool IsName(std::string_view t) const { return Is(TokenKind::kName, t); }
  bool IsSymbol(std::string_view t) const { return Is(TokenKind::kSymbol, t); }
};

}  // namespace karvo::scan
