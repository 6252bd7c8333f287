#include "analysis/word_cutter.h"

#include <algorithm>
#include <string_view>

namespace karvo {
namespace {

constexpr std::size_t kScannedColumns = 72;
constexpr std::size_t kWordSlots = 6;

bool EndsTokenAlone(char c) { return c == '.' || c == ';' || c == '('; }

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
    const std::size_t start = c;
    std::size_t length = 0;
    while (c < columns.size()) {
      const char ch = columns[c];
      if (ch == ' ') {
        while (c < columns.size() && columns[c] == ' ') ++c;
        break;
      }
      ++c;
      if (EndsTokenAlone(ch)) break;
      ++length;
    }
    ++tokenNumber;
    if (tokenNumber >= 2) {
      tokens[std::min(tokenNumber - 2, kWordSlots - 1)] = columns.substr(start, length);
    }
  }
  CloseUp(tokens);
  const bool commentLine = tokens[0].substr(0, Text<32>::kWidth) == "\\COMMENT";
  for (std::size_t i = 0; i < kWordSlots; ++i) words[i].Assign(commentLine ? "" : tokens[i]);
}

}  // namespace karvo
