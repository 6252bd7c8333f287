#include "analysis/word_cutter.h"

#include <algorithm>

namespace karvo {
namespace {

constexpr std::size_t kScannedColumns = 72;
constexpr std::size_t kWordSlots = 6;
constexpr std::size_t kWordWidth = Text<32>::kWidth;
constexpr std::string_view kCommentWord = "\\COMMENT";

constexpr bool EndsTokenAlone(char c) { return c == '.' || c == ';' || c == '('; }

// Every character but the blank and the three that end a token alone.
constexpr std::array<bool, 256> kTokenCharacters = [] {
  std::array<bool, 256> characters{};
  for (std::size_t c = 0; c < characters.size(); ++c) {
    characters[c] = c != ' ' && !EndsTokenAlone(static_cast<char>(c));
  }
  return characters;
}();

bool IsTokenCharacter(char c) { return kTokenCharacters[static_cast<unsigned char>(c)]; }

// The token that starts at column c, which moves past the token and its
// delimiter (a blank with the blanks after it, or one ".", ";" or "(").
std::string_view NextToken(std::string_view columns, std::size_t& c) {
  const std::size_t start = c;
  while (c < columns.size() && IsTokenCharacter(columns[c])) ++c;
  const std::string_view token = columns.substr(start, c - start);
  if (c < columns.size() && columns[c] != ' ') {
    ++c;
  } else {
    while (c < columns.size() && columns[c] == ' ') ++c;
  }
  return token;
}

// Tokens hold no blanks, so a slot is blank exactly when its token is empty.
// Closing up moves the non-empty tokens to the front, keeping their order.
void CloseUp(std::array<std::string_view, kWordSlots>& tokens) {
  std::size_t next = 0;
  for (const std::string_view token : tokens) {
    if (!token.empty()) tokens[next++] = token;
  }
  for (; next < kWordSlots; ++next) tokens[next] = {};
}

}  // namespace

// The tokens are kept as views into the line and placed into the slots once at
// the end: a line has many more tokens than slots, and all of them from the
// 7th on pass through W6.
void CutWords(const Text<kLineWidth>& line, WordSlots& words) {
  const std::string_view columns = line.View().substr(0, kScannedColumns);
  std::array<std::string_view, kWordSlots> tokens{};
  std::size_t c = 0;
  std::size_t tokenNumber = 0;
  while (c < columns.size()) {
    const std::string_view token = NextToken(columns, c);
    ++tokenNumber;
    if (tokenNumber >= 2) tokens[std::min(tokenNumber - 2, kWordSlots - 1)] = token;
  }
  CloseUp(tokens);
  const bool commentLine = tokens[0].substr(0, kWordWidth) == kCommentWord;
  for (std::size_t i = 0; i < kWordSlots; ++i) words[i].Assign(commentLine ? "" : tokens[i]);
}

// After closing up, W1 and W2 are the first two non-empty tokens among tokens
// 2 to 6 and, behind them, the last token of the line when there are seven or
// more. Two non-empty ones among tokens 2 to 6 settle it, so on nearly every
// line the cut ends after three tokens; it goes on to the last token only
// when four of tokens 2 to 6 are empty.
FirstWords CutFirstWords(std::string_view line) {
  const std::string_view columns = line.substr(0, kScannedColumns);
  std::array<std::string_view, 2> words{};
  std::size_t wordsFound = 0;
  std::string_view lastToken;
  std::size_t c = 0;
  std::size_t tokenNumber = 0;
  while (c < columns.size() && wordsFound < 2) {
    const std::string_view token = NextToken(columns, c);
    ++tokenNumber;
    if (tokenNumber == 1) continue;
    if (tokenNumber <= kWordSlots) {
      if (!token.empty()) words[wordsFound++] = token;
    } else {
      lastToken = token;
    }
  }
  // Behind a record that ends on ".", ";" or "(" before column 72 the blank
  // columns make one more token, an empty one.
  const bool blankTokenBehind =
      columns.size() < kScannedColumns && !columns.empty() && EndsTokenAlone(columns.back());
  if (wordsFound < 2 && blankTokenBehind && ++tokenNumber > kWordSlots) lastToken = {};
  if (wordsFound < 2 && tokenNumber > kWordSlots && !lastToken.empty()) {
    words[wordsFound++] = lastToken;
  }
  const FirstWords first{words[0].substr(0, kWordWidth), words[1].substr(0, kWordWidth)};
  if (first.w1 == kCommentWord) return {};
  return first;
}

}  // namespace karvo
