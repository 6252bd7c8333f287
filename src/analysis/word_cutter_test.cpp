#include "analysis/word_cutter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace karvo {
namespace {

// The words of line, trimmed, without the blank slots at the end.
std::vector<std::string> Cut(const std::string& line) {
  WordSlots words;
  for (Text<32>& word : words) word.Assign("LEFT OVER");
  CutWords(Text<kLineWidth>(line), words);
  std::vector<std::string> cut;
  for (const Text<32>& word : words) cut.emplace_back(word.Trimmed());
  while (!cut.empty() && cut.back().empty()) cut.pop_back();
  return cut;
}

struct CutCase {
  std::string line;
  std::vector<std::string> words;
};

const std::string kWord40 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";

const CutCase kCutCases[] = {
    {" A: PROC;", {"A:", "PROC"}},
    {"CALL X;", {"X"}},
    {"LABEL CALL X;", {"CALL", "X"}},
    {";CALL X;", {"CALL", "X"}},
    {" CALL SUB(A,B);", {"CALL", "SUB", "A,B)"}},
    {" CALL SUB ;", {"CALL", "SUB"}},
    {" CALL   X.Y;", {"CALL", "X", "Y"}},
    {" A:B,C)D'E\"F*G H", {"A:B,C)D'E\"F*G", "H"}},
    {" \\COMMENT CALL X;", {}},
    {" ;\\COMMENT CALL X;", {}},
    {" \\COMMENTS", {"\\COMMENTS"}},
    {" call x;", {"call", "x"}},
    {" " + kWord40 + " X", {kWord40.substr(0, 32), "X"}},
    {"", {}},
    // Columns 73 to 80 are never looked at; a word across column 72 is cut there.
    {std::string(" CALL X") + std::string(65, ' ') + "SEQ00010", {"CALL", "X"}},
    {std::string(68, ' ') + "ABCDEFGH", {"ABCD"}},
    // Tokens 7 and later take W6 in turn; the blank slots then close up.
    {" A B C D E F G H", {"A", "B", "C", "D", "E", "H"}},
    {" A;;;;;;;;B", {"A", "B"}},
    // The empty token after the last ";" is the last to take W6.
    {" A B C D E F G H;", {"A", "B", "C", "D", "E"}},
    {" ;;A;B", {"A", "B"}},
};

TEST(CutWords, CutsColumnsOneTo72IntoWords) {
  for (const CutCase& c : kCutCases) {
    EXPECT_EQ(Cut(c.line), c.words) << '"' << c.line << '"';
  }
}

// W1 and W2 of the whole cut, for comparison with CutFirstWords.
FirstWords FirstTwoOfTheWholeCut(const std::string& line, WordSlots& words) {
  CutWords(Text<kLineWidth>(line), words);
  return {words[0].Trimmed(), words[1].Trimmed()};
}

void ExpectSameFirstWords(const std::string& line) {
  WordSlots words;
  const FirstWords expected = FirstTwoOfTheWholeCut(line, words);
  const FirstWords first = CutFirstWords(line);
  EXPECT_EQ(first.w1, expected.w1) << '"' << line << '"';
  EXPECT_EQ(first.w2, expected.w2) << '"' << line << '"';
}

// Lines where stopping early, or the blank columns behind a short record,
// could make a difference.
const std::string kAwkwardLines[] = {
    // Empty tokens before W1, and W2 that only the last token can give.
    " ;;;;A",
    " ;;;;A;",
    " ;;;;A B",
    " ;;;;;A",
    " ;;;;;A;",
    " ;;;;;A B C",
    " ;;;;;;;;;;A",
    " ;;;;;;;;;;A;",
    " ;;;;;;;;;;A ",
    " ;;;;A;;;;;;B",
    " ;;;;A;;;;;;B.",
    " ;;;;A;;;;;;B(",
    " A;;;;;;;B",
    " A;;;;;;;B;",
    ";;;;;CALL",
    // More than six tokens.
    " A B C D E F G H",
    " A B C D E F G H;",
    // A record of 72 columns or more is not blank behind its scanned part.
    " ;;;;" + std::string(66, 'X') + ";",
    " ;;;;" + std::string(66, 'X') + ";A",
    " ;;;;;;;" + std::string(63, 'X') + ";",
    " ;;;;;;;" + std::string(64, 'X') + ";YYYYYY",
    " ;;;;;;;" + std::string(62, 'X') + ";(",
    // Comment words, cut words, blank records.
    " \\COMMENT CALL X;",
    " ;;;;;\\COMMENT",
    " ;;;;;;;\\COMMENT;",
    " \\COMMENTS",
    " " + std::string(40, 'W') + " " + std::string(33, 'V'),
    "",
    " ",
    ";",
    "   (",
};

TEST(CutFirstWords, GivesW1AndW2OfTheWholeCut) {
  for (const CutCase& c : kCutCases) ExpectSameFirstWords(c.line);
  for (const std::string& line : kAwkwardLines) ExpectSameFirstWords(line);
}

// Random lines of every length up to 80 over the characters that matter.
TEST(CutFirstWords, GivesW1AndW2OfTheWholeCutOnRandomLines) {
  const std::string alphabet = "  ..;;((AB:'\\COMMENTCALLPROC";
  std::uint32_t state = 2026;
  for (int round = 0; round < 20000; ++round) {
    std::string line(static_cast<std::size_t>(round % 81), ' ');
    for (char& c : line) {
      state = state * 1103515245U + 12345U;
      c = alphabet[(state >> 16) % alphabet.size()];
    }
    ExpectSameFirstWords(line);
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace karvo
