#include "analysis/word_cutter.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace karvo
