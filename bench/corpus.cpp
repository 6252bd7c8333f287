#include "corpus.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace karvo::bench {
namespace {

// Names the CALL lines draw from: SUB000 to SUB299, every fourth one with a
// suffix that makes it longer than the 8 characters the program compares.
constexpr std::uint32_t kCalleePool = 300;

// Procedures per source: a handful, far fewer than the 200 declarations the
// program records per source, and never more than one per KiB of target.
constexpr std::uint32_t kFewestProcedures = 2;
constexpr std::uint32_t kExtraProcedures = 20;
constexpr std::size_t kBytesPerProcedure = 1024;

// One line in this many ends with CR LF, one indent in this many uses TABs.
constexpr std::uint32_t kCrLfOneIn = 16;
constexpr std::uint32_t kTabIndentOneIn = 8;

// Columns 73 to 80 of a numbered line hold the sequence number.
constexpr std::size_t kSequenceColumn = 72;
constexpr std::size_t kSequenceDigits = 8;
constexpr std::size_t kRecordWidth = 80;

constexpr std::array<std::string_view, 16> kVariables = {
    "TOTAL", "COUNT",   "I",           "J",      "LINE",       "RECORD_AREA",    "PAY",  "TAX",
    "RATE",  "BALANCE", "STATUS_CODE", "BUFFER", "WORK_TOTAL", "INDEX_OF_ENTRY", "MORE", "K"};

constexpr std::array<std::string_view, 8> kCalleeSuffixes = {"PRINT", "UPDATE", "CHECK",  "FORMAT",
                                                             "READ",  "WRITE",  "TOTALS", "LOOKUP"};

constexpr std::array<std::string_view, 6> kDeclaredTypes = {
    "FIXED BIN(15) INIT(0)", "FIXED DEC(11,2)", "CHAR(80)",
    "BIT(1) INIT('1'B)",     "POINTER",         "CHAR(8) VARYING"};

constexpr std::array<std::string_view, 24> kCommentWords = {
    "READ",   "THE",   "NEXT", "RECORD", "OF",     "MASTER", "FILE",   "AND",
    "CHECK",  "LIMIT", "ADD",  "TO",     "TOTALS", "PRINT",  "EACH",   "LINE",
    "UPDATE", "RATE",  "WHEN", "FOUND",  "SKIP",   "EMPTY",  "FIELDS", "ONCE"};

constexpr std::array<std::string_view, 4> kOperators = {" + ", " - ", " * ", " / "};

// Writes one source into out, line by line. Each line function starts the
// line, writes its text and ends it, so the kinds can be mixed freely.
class SourceMaker {
 public:
  SourceMaker(std::string& out, Random& random)
      : out_(out), random_(random), sourceStart_(out.size()) {}

  void Make(std::size_t byteTarget);

 private:
  std::size_t Appended() const { return out_.size() - sourceStart_; }
  std::size_t Column() const { return out_.size() - lineStart_; }

  void BeginLine() { lineStart_ = out_.size(); }
  void EndLine() { out_ += random_.OneIn(kCrLfOneIn) ? "\r\n" : "\n"; }
  void Indent();

  void Procedure(std::uint32_t number, std::size_t sectionEnd);
  void Statement();

  void CallLine();
  void Assignment();
  void IfLine();
  void DoLine();
  void EndOfGroup();
  void Declaration();
  void StarComment();
  void BlockComment();
  void BlankLine();
  void LongStatement();
  void NumberedStatement();
  void DelimiterRun();

  void AppendCallee();
  void AppendNumber(std::uint32_t below, std::uint32_t mostDigits);
  void AppendOperand();
  void AppendExpression(std::size_t untilColumn);
  void AppendCommentWords();

  std::string& out_;
  Random& random_;
  std::size_t sourceStart_;
  std::size_t lineStart_ = 0;
  std::vector<std::string> procedures_;
  std::uint32_t sequence_ = 0;
};

void SourceMaker::Make(std::size_t byteTarget) {
  const std::uint32_t wanted = kFewestProcedures + random_.Below(kExtraProcedures + 1);
  const std::size_t fitting = std::max<std::size_t>(1, byteTarget / kBytesPerProcedure);
  const auto procedures = static_cast<std::uint32_t>(std::min<std::size_t>(wanted, fitting));
  for (std::uint32_t number = 0; number < procedures; ++number) {
    const std::uint64_t sectionEnd = std::uint64_t{byteTarget} * (number + 1) / procedures;
    Procedure(number, static_cast<std::size_t>(sectionEnd));
  }
}

// One procedure: its declaration, statements up to sectionEnd appended
// bytes and its END line, which is the first line to end at or past it.
void SourceMaker::Procedure(std::uint32_t number, std::size_t sectionEnd) {
  std::string name = "L";
  AppendDigits(name, random_.Below(1000), 3);
  name += 'P';
  AppendDigits(name, number, 2);
  procedures_.push_back(name);

  BeginLine();
  out_ += ' ';
  out_ += name;
  out_ += ": PROC";
  if (random_.OneIn(2)) {
    out_ += '(';
    out_ += Pick(random_, kVariables);
    out_ += ", ";
    out_ += Pick(random_, kVariables);
    out_ += ')';
  }
  out_ += ';';
  EndLine();

  const std::size_t endLineLength = name.size() + 7;  // " END ", name, ";", LF
  while (Appended() + endLineLength < sectionEnd) Statement();

  BeginLine();
  out_ += " END ";
  out_ += name;
  out_ += ';';
  EndLine();
}

// One body line, of a kind picked with the weights below (out of 64).
void SourceMaker::Statement() {
  const std::uint32_t roll = random_.Below(64);
  if (roll < 8) {
    CallLine();  // one line in eight
  } else if (roll < 26) {
    Assignment();
  } else if (roll < 32) {
    IfLine();
  } else if (roll < 35) {
    DoLine();
  } else if (roll < 38) {
    EndOfGroup();
  } else if (roll < 42) {
    Declaration();
  } else if (roll < 46) {
    StarComment();
  } else if (roll < 51) {
    BlockComment();
  } else if (roll < 57) {
    BlankLine();
  } else if (roll < 59) {
    LongStatement();
  } else if (roll < 61) {
    NumberedStatement();
  } else {
    DelimiterRun();
  }
}

// Blanks to one of four depths, or one or two TABs; column 1 stays blank.
void SourceMaker::Indent() {
  if (random_.OneIn(kTabIndentOneIn)) {
    out_.append(1 + random_.Below(2), '\t');
  } else {
    out_.append(std::size_t{3} * (1 + random_.Below(4)), ' ');
  }
}

// CALL NAME; CALL NAME(X, Y); or CALL 'NAME'; and now and then a call of a
// procedure of this source, which the report leaves out.
void SourceMaker::CallLine() {
  BeginLine();
  Indent();
  out_ += "CALL ";
  const std::uint32_t form = random_.Below(20);
  if (form < 2) {
    out_ += procedures_[random_.Below(static_cast<std::uint32_t>(procedures_.size()))];
  } else if (form < 5) {
    out_ += '\'';
    AppendCallee();
    out_ += '\'';
  } else {
    AppendCallee();
    if (form >= 12) {
      out_ += '(';
      out_ += Pick(random_, kVariables);
      out_ += ", ";
      out_ += Pick(random_, kVariables);
      out_ += ')';
    }
  }
  out_ += ';';
  EndLine();
}

void SourceMaker::Assignment() {
  BeginLine();
  Indent();
  out_ += Pick(random_, kVariables);
  out_ += " = ";
  AppendExpression(Column() + 1 + random_.Below(24));
  out_ += ';';
  EndLine();
}

void SourceMaker::IfLine() {
  BeginLine();
  Indent();
  out_ += "IF ";
  out_ += Pick(random_, kVariables);
  out_ += " > ";
  AppendNumber(1000, 3);
  if (random_.OneIn(3)) {
    out_ += " THEN DO;";
  } else {
    out_ += " THEN ";
    out_ += Pick(random_, kVariables);
    out_ += " = ";
    AppendOperand();
    out_ += ';';
  }
  EndLine();
}

void SourceMaker::DoLine() {
  BeginLine();
  Indent();
  if (random_.OneIn(2)) {
    out_ += "DO I = 1 TO ";
    AppendDigits(out_, 1 + random_.Below(500), 3);
    out_ += ';';
  } else {
    out_ += "DO WHILE (MORE);";
  }
  EndLine();
}

void SourceMaker::EndOfGroup() {
  BeginLine();
  Indent();
  out_ += "END;";
  EndLine();
}

void SourceMaker::Declaration() {
  BeginLine();
  Indent();
  out_ += "DCL ";
  out_ += Pick(random_, kVariables);
  out_ += ' ';
  out_ += Pick(random_, kDeclaredTypes);
  out_ += ';';
  EndLine();
}

// "*" in column 1: a comment line, sometimes with nothing behind it.
void SourceMaker::StarComment() {
  BeginLine();
  out_ += '*';
  if (!random_.OneIn(4)) AppendCommentWords();
  EndLine();
}

void SourceMaker::BlockComment() {
  BeginLine();
  Indent();
  out_ += "/*";
  AppendCommentWords();
  out_ += " */";
  EndLine();
}

void SourceMaker::BlankLine() {
  BeginLine();
  EndLine();
}

// Longer than one record: the reader cuts it into two or three.
void SourceMaker::LongStatement() {
  BeginLine();
  Indent();
  out_ += Pick(random_, kVariables);
  out_ += " = ";
  AppendExpression(kRecordWidth + 1 + random_.Below(80));
  out_ += ';';
  EndLine();
}

// A short statement, blanks up to column 72, then the sequence number.
void SourceMaker::NumberedStatement() {
  BeginLine();
  Indent();
  out_ += Pick(random_, kVariables);
  out_ += " = ";
  AppendExpression(Column() + 1 + random_.Below(24));
  out_ += ';';
  out_.append(kSequenceColumn - std::min(Column(), kSequenceColumn), ' ');
  sequence_ += 100;
  AppendDigits(out_, sequence_, kSequenceDigits);
  EndLine();
}

// Many short tokens ended by ".", ";" and "(": A.B(1);C.D;...
void SourceMaker::DelimiterRun() {
  BeginLine();
  Indent();
  const std::size_t untilColumn = 20 + random_.Below(40);
  while (Column() < untilColumn) {
    out_ += Pick(random_, kVariables);
    out_ += '.';
    out_ += Pick(random_, kVariables);
    if (random_.OneIn(2)) {
      out_ += '(';
      AppendDigits(out_, random_.Below(10), 1);
      out_ += ')';
    }
    out_ += ';';
  }
  EndLine();
}

void SourceMaker::AppendCallee() {
  const std::uint32_t number = random_.Below(kCalleePool);
  out_ += "SUB";
  AppendDigits(out_, number, 3);
  if (number % 4 == 0) {
    out_ += '_';
    out_ += kCalleeSuffixes[(number / 4) % kCalleeSuffixes.size()];
  }
}

// A number below `below` in 1 to mostDigits digits (low-order digits kept).
// The two draws are separate statements since the order in which function
// arguments are evaluated differs between compilers, and the bytes must not.
void SourceMaker::AppendNumber(std::uint32_t below, std::uint32_t mostDigits) {
  const std::uint32_t digits = 1 + random_.Below(mostDigits);
  const std::uint32_t value = random_.Below(below);
  AppendDigits(out_, value, digits);
}

void SourceMaker::AppendOperand() {
  if (random_.OneIn(3)) {
    AppendNumber(10000, 4);
  } else {
    out_ += Pick(random_, kVariables);
  }
}

// Operands joined by operators, the last one reaching untilColumn.
void SourceMaker::AppendExpression(std::size_t untilColumn) {
  AppendOperand();
  while (Column() < untilColumn) {
    out_ += Pick(random_, kOperators);
    AppendOperand();
  }
}

void SourceMaker::AppendCommentWords() {
  const std::uint32_t words = 2 + random_.Below(6);
  for (std::uint32_t i = 0; i < words; ++i) {
    out_ += ' ';
    out_ += Pick(random_, kCommentWords);
  }
}

}  // namespace

std::uint64_t Random::Next() {
  state_ += 0x9E3779B97F4A7C15u;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

void AppendDigits(std::string& out, std::uint32_t value, std::size_t width) {
  const std::size_t end = out.size() + width;
  out.resize(end, '0');
  for (std::size_t i = end; i > end - width && value > 0; --i, value /= 10) {
    out[i - 1] = static_cast<char>('0' + value % 10);
  }
}

std::uint64_t FileSeed(std::uint64_t seed, std::uint32_t file) {
  Random mixer(seed ^ (std::uint64_t{file} << 32));
  return mixer.Next();
}

void AppendSource(std::string& out, Random& random, std::size_t byteTarget) {
  SourceMaker(out, random).Make(byteTarget);
}

}  // namespace karvo::bench
