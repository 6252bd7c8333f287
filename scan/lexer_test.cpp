/*
 * Checks the lexer, the file survey and the choice of margins against tables of small texts with
 * hand-written results. A row's text goes through TextBytes into a Lexer, each token is turned
 * into one line of text by Describe, and the lists of lines are compared, so a failure shows kind,
 * text, join and position together. The tables are run again for several piece sizes, because a
 * result must not depend on where a read happens to end. Open constructs, end positions and line
 * counts can be asked for after kEnd, so the helpers read to the end first.
 */
#include "scan/lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scan/byte_sources.h"

namespace karvo::scan {
namespace {

using namespace std::string_literals;

// Default margins stand for free format: the ChooseMargins tests expect these same values for it,
// and the Margins test reads column 73 with them.
constexpr Margins kFree{};
// Column 1 lies outside these margins, so a * there turns the whole line into a comment, and a
// sequence number from column 73 on is not read.
constexpr Margins kFixed{2, 72};

/// Every piece size the tests read with: each puts piece boundaries at other
/// places of a text, inside every token, comment and string of a short one.
const std::vector<std::size_t> kPieceSizes = {1, 2, 3, 7, 4096};

/// A token as the tables write it: [+]KIND:TEXT[/SUFFIX] LINE:COLUMN, "+"
/// when it is joined to the one before, and for a string the column of its
/// first character inside the quotes in parentheses.
std::string Describe(const Token& token) {
  // Indexed by the numeric value of token.kind, so the order here must match the enumerators of
  // TokenKind. A kind inserted there without a name here shifts the names or reads past the array.
  static const char* const kKinds[] = {"name", "string", "number", "symbol", "include", "end"};
  std::string text = token.joined ? "+" : "";
  text += kKinds[static_cast<int>(token.kind)];
  text += ":";
  // The bytes go in unchanged, so a table spells out UTF-8 and Latin-1 bytes as the lexer delivers
  // them. An empty text leaves nothing between colon and blank, as in "string: 1:1 (2)" or "end:
  // 1:1".
  text += std::string_view(token.text);
  if (!token.suffix.empty()) text += "/" + token.suffix;
  text += " " + std::to_string(token.line) + ":" + std::to_string(token.column);
  // The content column tells the quote from the text behind it: 'A' at column 6 is written
  // "string:A 1:6 (7)".
  if (token.kind == TokenKind::kString) text += " (" + std::to_string(token.contentColumn) + ")";
  return text;
}

// What is left of one run once its lexer is gone; open is held by value because Lexer::Open
// returns a reference into the lexer.
struct Lexed {
  std::vector<std::string> tokens;  ///< kEnd left out
  std::string end;                  ///< the kEnd token
  std::uint32_t lines = 0;
  std::optional<OpenConstruct> open;
};

// Reads one text to its end. A single Token is reused for the whole loop through Next(Token&), so
// a suffix or joined flag left over from the token before would show up in the next description.
Lexed Lex(std::string_view text, Margins margins, std::size_t pieceSize) {
  // Declared before the lexer, which keeps a reference to it and must be destroyed first.
  TextBytes bytes(text, pieceSize);
  Lexer lexer(bytes, margins);
  Lexed lexed;
  Token token;
  for (lexer.Next(token); token.kind != TokenKind::kEnd; lexer.Next(token)) {
    lexed.tokens.push_back(Describe(token));
  }
  // The loop stops with the kEnd token still in token. Lines and Open are meaningful from here on,
  // not while tokens are still being read.
  lexed.end = Describe(token);
  lexed.lines = lexer.Lines();
  lexed.open = lexer.Open();
  return lexed;
}

// One row of a table: tokens are written in the form Describe gives, without kEnd, and name serves
// to find the row in a failure message.
struct Case {
  const char* name;
  std::string text;
  Margins margins;
  std::vector<std::string> tokens;
};

/// Lexes each case with every piece size and compares its tokens.
void ExpectTokens(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    for (std::size_t pieceSize : kPieceSizes) {
      // The same row runs once per piece size, so without the size in the trace a failure at one
      // piece boundary could not be told from a general one.
      SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(pieceSize));
      const Lexed lexed = Lex(c.text, c.margins, pieceSize);
      EXPECT_EQ(lexed.tokens, c.tokens);
      // Rows used here must close their comments and strings; texts that leave one open belong in
      // OpenCommentOrStringEndsTheTokens.
      EXPECT_FALSE(lexed.open);
    }
  }
}

// Names come out in upper case while columns count source bytes, not characters: the name of five
// bytes C3 A4 x C2 A7 fills columns 1 to 5, so the next one after a blank begins at 7.
TEST(LexerTest, NamesNumbersAndSymbols) {
  // A sign directly after the E of an exponent belongs to the number, any other is a symbol. In
  // x=1e-3+12.5E+2-10b; the first number fills columns 3 to 6, the + at 7 stands alone, 12.5E+2
  // fills 8 to 14 and the - at 15 is a symbol again.
  ExpectTokens({
      {"a CALL in lower case", "call x;", kFree, {"name:CALL 1:1", "name:X 1:6", "+symbol:; 1:7"}},
      {"long names stay whole",
       "CALL DISPLAY_HEADER; CALL DISPLAY_LINE;",
       kFree,
       {"name:CALL 1:1", "name:DISPLAY_HEADER 1:6", "+symbol:; 1:20", "name:CALL 1:22",
        "name:DISPLAY_LINE 1:27", "+symbol:; 1:39"}},
      {"a label without blanks",
       "Main:Proc Options(Main);",
       kFree,
       {"name:MAIN 1:1", "+symbol:: 1:5", "+name:PROC 1:6", "name:OPTIONS 1:11", "+symbol:( 1:18",
        "+name:MAIN 1:19", "+symbol:) 1:23", "+symbol:; 1:24"}},
      {"name characters",
       "$a@#_1=x2;",
       kFree,
       {"name:$A@#_1 1:1", "+symbol:= 1:7", "+name:X2 1:8", "+symbol:; 1:10"}},
      {"national characters in UTF-8 and Latin-1 are name bytes as they stand",
       "\xC3\xa4x\xC2\xA7 \xE4\xA3y",
       kFree,
       {"name:\xC3\xa4X\xC2\xA7 1:1", "name:\xE4\xA3Y 1:7"}},
      {"operator pairs",
       "a->b**2||c<=d>=e<>f",
       kFree,
       {"name:A 1:1", "+symbol:-> 1:2", "+name:B 1:4", "+symbol:** 1:5", "+number:2 1:7",
        "+symbol:|| 1:8", "+name:C 1:10", "+symbol:<= 1:11", "+name:D 1:13", "+symbol:>= 1:14",
        "+name:E 1:16", "+symbol:<> 1:17", "+name:F 1:19"}},
      {"single symbols do not pair across a blank",
       "a- >b=-c",
       kFree,
       {"name:A 1:1", "+symbol:- 1:2", "symbol:> 1:4", "+name:B 1:5", "+symbol:= 1:6",
        "+symbol:- 1:7", "+name:C 1:8"}},
      {"a percent statement",
       "%INCLUDE lib(m);",
       kFree,
       {"symbol:% 1:1", "+name:INCLUDE 1:2", "name:LIB 1:10", "+symbol:( 1:13", "+name:M 1:14",
        "+symbol:) 1:15", "+symbol:; 1:16"}},
      {"numbers with exponents, points and letters",
       "x=1e-3+12.5E+2-10b;",
       kFree,
       {"name:X 1:1", "+symbol:= 1:2", "+number:1E-3 1:3", "+symbol:+ 1:7", "+number:12.5E+2 1:8",
        "+symbol:- 1:15", "+number:10B 1:16", "+symbol:; 1:19"}},
      {"bytes of no token are symbols, control bytes blanks",
       "a!b\x01\x0c?",
       kFree,
       {"name:A 1:1", "+symbol:! 1:2", "+name:B 1:3", "symbol:? 1:6"}},
  });
}

// Both encodings of the not sign give the same token text, C2 AC, but the columns follow the
// source: in IF X¬=Y the Y stands at column 8 in UTF-8 and at 7 in Latin-1. Whether C2 begins the
// sign depends on the byte after it, which with pieces of one byte arrives in a later read.
TEST(LexerTest, NotSignInBothEncodings) {
  ExpectTokens({
      {"UTF-8 before a name",
       "IF X\xC2\xAC=Y",
       kFree,
       {"name:IF 1:1", "name:X 1:4", "+symbol:\xC2\xAC= 1:5", "+name:Y 1:8"}},
      {"Latin-1 before a name",
       "IF X\xAC=Y",
       kFree,
       {"name:IF 1:1", "name:X 1:4", "+symbol:\xC2\xAC= 1:5", "+name:Y 1:7"}},
      {"alone and in its pairs",
       "\xC2\xACX \xAC<Y \xC2\xAC>Z",
       kFree,
       {"symbol:\xC2\xAC 1:1", "+name:X 1:3", "symbol:\xC2\xAC< 1:5", "+name:Y 1:7",
        "symbol:\xC2\xAC> 1:9", "+name:Z 1:12"}},
      {"0xC2 before another byte is part of a name",
       "A\xC2\xA3\xC2 B\xC2",
       kFree,
       {"name:A\xC2\xA3\xC2 1:1", "name:B\xC2 1:6"}},
  });
}

TEST(LexerTest, Strings) {
  // Letters behind the closing quote count as a suffix when no name character follows them: '1'b4
  // gives B4, but in 'A'B5 the 5 makes B5 a joined name. A quote is doubled only by one directly
  // behind it, so '''' is a string of one quote, while quotes on either side of a line end close
  // one string and open another.
  ExpectTokens({
      {"a name directly behind a string is no suffix",
       "IF X='A'THEN",
       kFree,
       {"name:IF 1:1", "name:X 1:4", "+symbol:= 1:5", "+string:A 1:6 (7)", "+name:THEN 1:9"}},
      {"suffixes, in any case",
       "'FF'X 'ab'xn '1'B '1'b4 'A'BX 'A'M 'A'gx 'A'W 'A'WX 'A'XU 'A'G;",
       kFree,
       {"string:FF/X 1:1 (2)", "string:ab/XN 1:7 (8)", "string:1/B 1:14 (15)",
        "string:1/B4 1:19 (20)", "string:A/BX 1:25 (26)", "string:A/M 1:31 (32)",
        "string:A/GX 1:36 (37)", "string:A/W 1:42 (43)", "string:A/WX 1:47 (48)",
        "string:A/XU 1:53 (54)", "string:A/G 1:59 (60)", "+symbol:; 1:63"}},
      {"suffix letters followed by name characters are a name",
       "'A'B5 'A'XU1 'A'X_ 'A'BXY 'A' X",
       kFree,
       {"string:A 1:1 (2)", "+name:B5 1:4", "string:A 1:7 (8)", "+name:XU1 1:10",
        "string:A 1:14 (15)", "+name:X_ 1:17", "string:A 1:20 (21)", "+name:BXY 1:23",
        "string:A 1:27 (28)", "name:X 1:31"}},
      {"doubled quotes",
       "'A''B' \"say \"\"hi\"\"\" 'it\"s' ''''",
       kFree,
       {"string:A'B 1:1 (2)", "string:say \"hi\" 1:8 (9)", "string:it\"s 1:21 (22)",
        "string:' 1:28 (29)"}},
      {"an empty string and one behind another",
       "'' 'A' 'B'",
       kFree,
       {"string: 1:1 (2)", "string:A 1:4 (5)", "string:B 1:8 (9)"}},
      {"comment marks inside a string are text",
       "'/*' x '*/'",
       kFree,
       {"string:/* 1:1 (2)", "name:X 1:6", "string:*/ 1:8 (9)"}},
      {"across lines, without the line ends",
       "x = 'AB\n  CD\r\nEF'X;",
       kFree,
       {"name:X 1:1", "symbol:= 1:3", "string:AB  CDEF/X 1:5 (6)", "+symbol:; 3:5"}},
      {"a quote last on a line closes the string",
       "'A'\n'B'",
       kFree,
       {"string:A 1:1 (2)", "string:B 2:1 (2)"}},
  });
}

TEST(LexerTest, Comments) {
  ExpectTokens({
      {"a comment separates", "A/**/B", kFree, {"name:A 1:1", "name:B 1:6"}},
      {"the stars of the opening do not close it", "/*/ X */Y", kFree, {"name:Y 1:9"}},
      {"stars before the close", "/*****/Z/* ** / */W", kFree, {"name:Z 1:8", "name:W 1:19"}},
      {"comments do not nest",
       "/* /* */ X */",
       kFree,
       {"name:X 1:10", "symbol:* 1:12", "+symbol:/ 1:13"}},
      {"quotes inside a comment are text", "/* it's */ Q", kFree, {"name:Q 1:12"}},
      {"a CALL inside a comment is no code", "/* CALL X; */", kFree, {}},
      {"across lines", "A /* one\r\n two\n three */ B", kFree, {"name:A 1:1", "name:B 3:11"}},
      {"a close split by a line end does not close", "/* *\n/ */ C", kFree, {"name:C 2:6"}},
  });
}

// A TAB or a lone CR takes up one column and does not begin a line, so B in A, CR, B is at 1:3.
// Telling a lone CR from the one before an LF takes the byte that follows, also behind -INC and
// behind a closing quote, where the CR keeps X from becoming a suffix.
TEST(LexerTest, LinesAndColumns) {
  ExpectTokens({
      {"LF, CR LF and a last line without a line end",
       "A\n  B\r\n\r\n\tC",
       kFree,
       {"name:A 1:1", "name:B 2:3", "name:C 4:2"}},
      {"a CR not before LF is a blank", "A\rB", kFree, {"name:A 1:1", "name:B 1:3"}},
      {"also where the lexer looks ahead",
       "-INC\rM\n'A'\rX",
       kFree,
       {"include:M 1:6", "string:A 2:1 (2)", "name:X 2:5"}},
      {"a line end separates", "A\nB", kFree, {"name:A 1:1", "name:B 2:1"}},
  });
}

TEST(LexerTest, ProcessLines) {
  ExpectTokens({
      {"skipped whole, in any case",
       "*PROCESS MARGINS(2,72);\n%process opt(2) ; /* x\n  *Process;\nA",
       kFree,
       {"name:A 4:1"}},
      {"a process line at the end without a line end", "A\n%PROCESS", kFree, {"name:A 1:1"}},
      {"in column 1, outside fixed margins",
       "*PROCESS MARGINS(2,72);\n CALL X;",
       kFixed,
       {"name:CALL 2:2", "name:X 2:7", "+symbol:; 2:8"}},
      {"only as the word PROCESS", "*PROCESSOR", kFree, {"symbol:* 1:1", "+name:PROCESSOR 1:2"}},
      {"only at the start of a line",
       "A %PROCESS;",
       kFree,
       {"name:A 1:1", "symbol:% 1:3", "+name:PROCESS 1:4", "+symbol:; 1:11"}},
      {"not inside a comment", "/*\n*PROCESS */ B", kFree, {"name:B 2:13"}},
      {"a * in column 1, outside the margins, makes a comment line",
       "* PAYMAIN: MONTHLY RUN\n PAYMAIN: PROC;\n*",
       kFixed,
       {"name:PAYMAIN 2:2", "+symbol:: 2:9", "name:PROC 2:11", "+symbol:; 2:15"}},
      {"but no comment line where column 1 is read",
       "* A\n",
       Margins{1, 72},
       {"symbol:* 1:1", "name:A 1:3"}},
  });
}

// The token carries the member name in its own case and at its own position, not that of the
// keyword: -INC Member1 gives Member1 at 1:6. With margins from column 2, -INC in column 1 loses
// its minus and is read as an ordinary name, while one blank further right it is an include.
TEST(LexerTest, LibrarianIncludes) {
  ExpectTokens({
      {"both forms, the name as written, the rest of the line skipped",
       "-INC Member1\n  ++include lib.x rest\n-inc\tY;\nZ",
       kFree,
       {"include:Member1 1:6", "include:lib.x 2:13", "include:Y 3:6", "name:Z 4:1"}},
      {"not within a line",
       "X = -INC A;",
       kFree,
       {"name:X 1:1", "symbol:= 1:3", "symbol:- 1:5", "+name:INC 1:6", "name:A 1:10",
        "+symbol:; 1:11"}},
      {"not as a longer word",
       "-INCR\n++INCLUDED X",
       kFree,
       {"symbol:- 1:1", "+name:INCR 1:2", "symbol:+ 2:1", "+symbol:+ 2:2", "+name:INCLUDED 2:3",
        "name:X 2:12"}},
      {"not inside a comment", "/*\n-INC X */", kFree, {}},
      {"within the margins only",
       "-INC A\n -INC B",
       kFixed,
       {"name:INC 1:2", "name:A 1:6", "include:B 2:7"}},
  });
}

/// A fixed-format line: columns 1 to 72 as given (padded with blanks) and
/// the sequence number in 73 to 80.
std::string Card(const std::string& columns, const char* sequence = "00010000") {
  std::string line = columns;
  // Brings the text to exactly 72 bytes, so the sequence begins in column 73; anything longer
  // would be cut without notice.
  line.resize(72, ' ');
  return line + sequence + "\n";
}

TEST(LexerTest, Margins) {
  // 69 blanks put A at column 70 and C at 72. The row sets DEF directly behind it as the sequence,
  // so a lexer reading past the margin would deliver ABCDEF.
  const std::string atRightMargin = std::string(69, ' ') + "ABC";
  // The widths are chosen to touch the margin. The string card holds 8 bytes, 62 blanks and CD,
  // which is 72, so the text goes on at column 2 of the next card with EF and leaves out the X.
  // The comment card has its star at column 72 and the slash at 73, so the close counts first on
  // the second card.
  ExpectTokens({
      {"column 1 and sequence numbers are not read",
       Card("XCALL Y;") + Card(" Z;"),
       kFixed,
       {"name:CALL 1:2", "name:Y 1:7", "+symbol:; 1:8", "name:Z 2:2", "+symbol:; 2:3"}},
      {"a name ends at the right margin", Card(atRightMargin, "DEF"), kFixed, {"name:ABC 1:70"}},
      {"a string over two cards leaves out what lies outside the margins",
       Card(" S = 'AB" + std::string(62, ' ') + "CD") + Card("XEF';"),
       kFixed,
       {"name:S 1:2", "symbol:= 1:4", "string:AB" + std::string(62, ' ') + "CDEF 1:6 (7)",
        "+symbol:; 2:5"}},
      {"a close of a comment past the margin does not close it",
       Card(" /*" + std::string(68, ' ') + "*", "/0000000") + Card(" */ A"),
       kFixed,
       {"name:A 2:5"}},
      {"lines shorter than the left margin", "\nA\n\r\n B", kFixed, {"name:B 4:2"}},
      {"any margins",
       "123456789ABCDEFGHIJ\nabcdefghijklmno",
       Margins{5, 9},
       {"number:56789 1:5", "name:EFGHI 2:5"}},
      {"free format reads every column",
       Card("XCALL Y;"),
       kFree,
       {"name:XCALL 1:1", "name:Y 1:7", "+symbol:; 1:8", "number:00010000 1:73"}},
  });
}

// An unfinished string is not handed out as a token: after X and = the tokens simply end, and Open
// tells where it began. In Y 'it'' the last two quotes are a doubled quote, that is, text, so the
// string begun at column 3 is still open.
TEST(LexerTest, OpenCommentOrStringEndsTheTokens) {
  struct OpenCase {
    const char* name;
    std::string text;
    std::vector<std::string> tokens;
    OpenConstruct::Kind kind;
    std::uint32_t line;
    std::uint32_t column;
  };
  const std::vector<OpenCase> cases = {
      {"a comment",
       "A;\n B /* never\n closed",
       {"name:A 1:1", "+symbol:; 1:2", "name:B 2:2"},
       OpenConstruct::kComment,
       2,
       4},
      {"a string", "X = 'abc\n\n", {"name:X 1:1", "symbol:= 1:3"}, OpenConstruct::kString, 1, 5},
      {"a string open at its doubled quote",
       "Y 'it''",
       {"name:Y 1:1"},
       OpenConstruct::kString,
       1,
       3},
      {"a comment open at its star", "/*", {}, OpenConstruct::kComment, 1, 1},
  };
  for (const OpenCase& c : cases) {
    for (std::size_t pieceSize : kPieceSizes) {
      SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(pieceSize));
      const Lexed lexed = Lex(c.text, kFree, pieceSize);
      EXPECT_EQ(lexed.tokens, c.tokens);
      // Stops the test here when nothing is open, because the next lines look into the optional.
      ASSERT_TRUE(lexed.open);
      EXPECT_EQ(lexed.open->kind, c.kind);
      EXPECT_EQ(lexed.open->line, c.line);
      EXPECT_EQ(lexed.open->column, c.column);
    }
  }
}

// The end position and the line count differ on purpose: after "A" and a line end the text ends at
// 2:1 but one line was read, while "A" alone ends at 1:2 and also counts as one. An empty text has
// 0 lines and ends at 1:1.
TEST(LexerTest, EndAndLineCount) {
  struct EndCase {
    std::string text;
    std::string end;
    std::uint32_t lines;
  };
  const std::vector<EndCase> cases = {
      {"", "end: 1:1", 0},          {"A", "end: 1:2", 1},    {"A\n", "end: 2:1", 1},
      {"A\r\n\r\n", "end: 3:1", 2}, {"A\nB", "end: 2:2", 2}, {"/* A\n", "end: 2:1", 1},
  };
  for (const EndCase& c : cases) {
    for (std::size_t pieceSize : kPieceSizes) {
      SCOPED_TRACE("\"" + c.text + "\", pieces of " + std::to_string(pieceSize));
      TextBytes bytes(c.text, pieceSize);
      Lexer lexer(bytes, kFree);
      // Uses the Next that returns a token, where Lex uses the one that fills a given token.
      Token token = lexer.Next();
      while (token.kind != TokenKind::kEnd) token = lexer.Next();
      EXPECT_EQ(Describe(token), c.end);
      // Asking again after the end must neither move the position nor add to the line count
      // checked below.
      EXPECT_EQ(Describe(lexer.Next()), c.end) << "kEnd again and again";
      EXPECT_EQ(lexer.Lines(), c.lines);
    }
  }
}

/// A text of several buffers' size, with comments, strings and names that
/// cross every place where a buffer is refilled.
std::string LargeText() {
  // The lexer's buffer holds 64 KiB, so 300 KiB force several refills in one run.
  std::string text;
  for (int i = 0; text.size() < std::size_t{300} * 1024; ++i) {
    text += "  IF A\xC2\xAC=B THEN CALL SUB_" + std::to_string(i) + "('x''y'X);\r\n";
    // The number of stars goes from 0 to 96 and starts again, so the rows differ in length and a
    // refill falls at varying places in them.
    text += "  /* " + std::string(static_cast<std::size_t>(i % 97), '*') + " note */ ";
    // The text is full long before i reaches 4001, so row i has i dashes here. Each of these
    // strings also runs over a line end.
    text += "S = 'long" + std::string(static_cast<std::size_t>(i % 4001), '-') + "\n string';\n";
    // Both are recognised at the start of a line, which the line end closing the row above
    // provides.
    if (i % 50 == 0) text += "-INC MEMBER\n*PROCESS;\n";
  }
  return text;
}

TEST(LexerTest, PiecesOfEverySizeGiveTheSameTokens) {
  const std::string text = LargeText();
  // The reference run. The source may hand over the whole text, but the lexer asks for no more
  // than its buffer holds, so this run is refilled too.
  const Lexed whole = Lex(text, kFree, text.size());
  // These two checks guard the reference itself: had it ended early in an open string, the other
  // sizes could agree with it and prove little.
  ASSERT_FALSE(whole.open);
  ASSERT_GT(whole.tokens.size(), 1000U);
  // 65535 and 65537 lie one below and one above the buffer size of 65536, so a piece just misses
  // filling the buffer or just exceeds it.
  for (std::size_t pieceSize : {std::size_t{1}, std::size_t{7}, std::size_t{4096},
                                std::size_t{65535}, std::size_t{65537}}) {
    SCOPED_TRACE("pieces of " + std::to_string(pieceSize));
    const Lexed lexed = Lex(text, kFree, pieceSize);
    EXPECT_EQ(lexed.tokens, whole.tokens);
    EXPECT_EQ(lexed.lines, whole.lines);
  }
}

/// Fails after handing out its text once.
class FailingBytes : public ByteSource {
 public:
  // The flag serves both as "already handed out" and as the failure, so Failed is true as soon as
  // the one byte is delivered. The check of capacity keeps buffer[0] from being written when there
  // is no room.
  std::size_t Read(char* buffer, std::size_t capacity) override {
    if (failed_ || capacity == 0) return 0;
    failed_ = true;
    buffer[0] = 'A';
    return 1;
  }
  bool Failed() const override { return failed_; }

 private:
  bool failed_ = false;
};

// Bytes delivered before the failure still become tokens; then the tokens end as at a normal end
// of file. A caller has to ask ReadFailed to tell the two apart.
TEST(LexerTest, AFailedReadEndsTheTokens) {
  FailingBytes bytes;
  Lexer lexer(bytes, kFree);
  EXPECT_EQ(Describe(lexer.Next()), "name:A 1:1");
  EXPECT_EQ(lexer.Next().kind, TokenKind::kEnd);
  EXPECT_TRUE(lexer.ReadFailed());
}

FileSurvey Survey(std::string_view text, std::size_t pieceSize) {
  TextBytes bytes(text, pieceSize);
  return SurveyFile(bytes);
}

// The line end does not count towards the 80 bytes: a blank, 79 letters and CR LF still fit, one
// letter more does not. Most rows begin with a blank so that columnOneUsed stays false and the row
// tests a single property.
TEST(SurveyFileTest, FormatOfTheLines) {
  struct SurveyCase {
    const char* name;
    std::string text;
    std::uint32_t lines;
    bool fitsFixedFormat;
    bool columnOneUsed;
    bool hasNul;
  };
  const std::string eighty(80, 'A');
  // The row with the NUL needs the s suffix on its literal: built from a plain character pointer,
  // the string would end before the NUL and the row would test nothing.
  const std::vector<SurveyCase> cases = {
      {"an empty file", "", 0, true, false, false},
      {"80 bytes and a CR LF fit", " " + eighty.substr(1) + "\r\n B", 2, true, false, false},
      {"81 bytes do not fit", " " + eighty + "\n", 1, false, false, false},
      {"a TAB does not fit", " A\tB\n", 1, false, false, false},
      {"column 1 used", " A\nB\n", 2, true, true, false},
      {"a process line does not use column 1", "*PROCESS;\n%process x;\n A\n", 3, true, false,
       false},
      {"a blank line does not use column 1", " A\n\n\r\n", 3, true, false, false},
      {"a comment line with * in column 1 does not use it", "* A\n B\n", 2, true, false, false},
      {"a NUL byte", " A\0B"s, 1, true, false, true},
  };
  for (const SurveyCase& c : cases) {
    for (std::size_t pieceSize : kPieceSizes) {
      SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(pieceSize));
      const FileSurvey survey = Survey(c.text, pieceSize);
      EXPECT_EQ(survey.lines, c.lines);
      EXPECT_EQ(survey.fitsFixedFormat, c.fitsFixedFormat);
      EXPECT_EQ(survey.columnOneUsed, c.columnOneUsed);
      EXPECT_EQ(survey.hasNul, c.hasNul);
      // No row names margins, so a process line without the option must leave them unset.
      EXPECT_FALSE(survey.processMargins);
    }
  }
}

// Margins count when both numbers are there, the left one is at least 1, the right one is not
// below it and the parenthesis is closed; otherwise the option is passed over. A third number is
// accepted and dropped, so MARGINS(5,60,1) gives 5 and 60. MAR is taken as a short form, but MARK
// and NOMARGINS are not, and text outside a process line is not looked at.
TEST(SurveyFileTest, MarginsOfAProcessLine) {
  struct MarginsCase {
    std::string text;
    std::optional<Margins> margins;
  };
  const std::vector<MarginsCase> cases = {
      {"*PROCESS MARGINS(2,72);\n", Margins{2, 72}},
      {"%process opt(2) mar( 1 , 100 ) x;", Margins{1, 100}},
      {"  *PROCESS NOMARGINS MARGINS(5,60,1);\n", Margins{5, 60}},
      {"*PROCESS MARGINS(2,72);\n*PROCESS MARGINS(1,80);\n", Margins{1, 80}},
      {"*PROCESS MARGINS(72,2);\n", std::nullopt},
      {"*PROCESS MARGINS(0,72);\n", std::nullopt},
      {"*PROCESS MARGINS(2);\n", std::nullopt},
      {"*PROCESS MARGINS(2,72;\n", std::nullopt},
      {"*PROCESS MARK(2,72);\n", std::nullopt},
      {" X = MARGINS(2,72);\n", std::nullopt},
  };
  for (const MarginsCase& c : cases) {
    for (std::size_t pieceSize : kPieceSizes) {
      SCOPED_TRACE(c.text + ", pieces of " + std::to_string(pieceSize));
      const std::optional<Margins> margins = Survey(c.text, pieceSize).processMargins;
      // Must stop the test on a mismatch: the comparison below looks into both optionals after
      // testing one of them.
      ASSERT_EQ(margins.has_value(), c.margins.has_value());
      if (margins) {
        EXPECT_EQ(margins->left, c.margins->left);
        EXPECT_EQ(margins->right, c.margins->right);
      }
    }
  }
}

TEST(ChooseMarginsTest, ByChoiceAndSurvey) {
  FileSurvey fixed;
  FileSurvey columnOne;
  columnOne.columnOneUsed = true;
  FileSurvey wide;
  wide.fitsFixedFormat = false;
  // Copied from the wide survey, so that 3 to 60 can come from the process line alone and not from
  // either default.
  FileSurvey process = wide;
  process.processMargins = Margins{3, 60};
  const Margins given{10, 20};
  struct ChoiceCase {
    const char* name;
    // A reference, so the surveys have to be named objects that outlive the table; a temporary in
    // a row would be gone before the loop reads it.
    const FileSurvey& survey;
    MarginsChoice choice;
    Margins expected;
  };
  const std::vector<ChoiceCase> cases = {
      {"fixed format", fixed, MarginsChoice::kAuto, Margins{2, 72}},
      {"fixed format using column 1", columnOne, MarginsChoice::kAuto, Margins{1, 72}},
      {"free format", wide, MarginsChoice::kAuto, kFree},
      {"a process line over the format", process, MarginsChoice::kAuto, Margins{3, 60}},
      {"free for every file", fixed, MarginsChoice::kFree, kFree},
      {"given ones over a process line", process, MarginsChoice::kGiven, given},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The given margins 10 to 20 are passed with every choice, which also shows that kAuto and
    // kFree ignore them.
    const Margins margins = ChooseMargins(c.survey, c.choice, given);
    EXPECT_EQ(margins.left, c.expected.left);
    EXPECT_EQ(margins.right, c.expected.right);
  }
}

}  // namespace
}  // namespace karvo::scan
