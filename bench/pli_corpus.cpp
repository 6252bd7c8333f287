#include "pli_corpus.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace karvo::bench {
namespace {

// Fixed format: column 1 blank, text in columns 2 to 72, then the sequence
// number, 8 digits counting in steps of 100.
constexpr std::size_t kFixedTextWidth = 71;
constexpr std::size_t kSequenceColumn = 72;
constexpr std::size_t kSequenceDigits = 8;
constexpr std::uint32_t kSequenceStep = 100;

// One free-format source in kCrLfOneIn has CR LF line ends, one in
// kTabsOneIn indents with TABs; one fixed-format source in kProcessOneIn
// starts with a *PROCESS line; one external procedure in kLowerCaseOneIn
// is lower case.
constexpr std::uint32_t kCrLfOneIn = 4;
constexpr std::uint32_t kTabsOneIn = 6;
constexpr std::uint32_t kProcessOneIn = 3;
constexpr std::uint32_t kLowerCaseOneIn = 3;

// An external procedure takes kFewestModuleBytes and up to kModuleByteSpread
// more; it holds one internal procedure per kBytesPerInternal, at most
// kMostInternals, each nesting one more now and then.
constexpr std::size_t kFewestModuleBytes = 1500;
constexpr std::uint32_t kModuleByteSpread = 40000;
constexpr std::size_t kBytesPerInternal = 1200;
constexpr std::uint32_t kMostInternals = 6;
constexpr std::uint32_t kNestedOneIn = 3;
// Declarations take this share (in percent) of a module's bytes, its own
// body this share of the rest when it has internal procedures.
constexpr std::size_t kDeclarationPercent = 15;
constexpr std::size_t kBodyPercent = 40;
// A module of at least kBytesForIncludes includes up to two members; a
// smaller one one member, once in kSmallIncludeOneIn.
constexpr std::size_t kBytesForIncludes = 8000;
constexpr std::uint32_t kSmallIncludeOneIn = 4;

// Groups nest at most kDeepestGroup deep; a group's body takes
// kFewestGroupBytes and up to kGroupByteSpread more.
constexpr int kDeepestGroup = 3;
constexpr std::size_t kFewestGroupBytes = 60;
constexpr std::uint32_t kGroupByteSpread = 300;

// A continued line is indented this much past its statement; a statement
// gets a comment at its end once in kTrailingCommentOneIn.
constexpr std::size_t kContinuationIndent = 2;
constexpr std::uint32_t kTrailingCommentOneIn = 2;
constexpr std::size_t kBoxWidth = 69;
constexpr std::size_t kTabWidth = 8;

constexpr std::array<std::string_view, 16> kModuleStems = {
    "PAY",  "CUST", "ACCT", "LOAN", "BILL", "STMT", "POST", "AUDIT",
    "RATE", "TAXC", "CARD", "DEPO", "LEDG", "RPT",  "XFER", "INTR"};

constexpr std::array<std::string_view, 16> kInternalNames = {
    "READ_INPUT",    "EDIT_RECORD",    "WRITE_REPORT_LINE", "CHECK_LIMITS",
    "FORMAT_AMOUNT", "PRINT_HEADINGS", "UPDATE_TOTALS",     "OPEN_FILES",
    "CLOSE_FILES",   "VALIDATE_DATE",  "LOOKUP_RATE",       "BUILD_KEY",
    "ERROR_EXIT",    "NEXT_PAGE",      "CONVERT_CODE",      "DISPLAY_LINE"};

// Names of no procedure of the set: declared ENTRY in some procedures,
// called undeclared in others.
constexpr std::array<std::string_view, 12> kExternalNames = {
    "PLIDUMP", "CEEDATE", "DBLOOKUP", "LOGMSG",   "SQLERR",  "GETPARM",
    "MQPUT",   "MQGET",   "CHKDIGIT", "DATECONV", "SORTTAB", "ABEND_HANDLER"};

constexpr std::array<std::string_view, 10> kMemberNames = {
    "CUSTREC", "ACCTREC",  "ERRCODES", "DATEWORK", "PRTLINE",
    "SQLCA",   "COMMAREA", "RATETAB",  "LOANREC",  "AUDITREC"};

constexpr std::array<std::string_view, 24> kVariables = {
    "TOTAL",      "COUNT",       "I",          "J",       "LINE_COUNT",  "REC_AREA",
    "PAY_AMT",    "TAX",         "RATE",       "BALANCE", "STATUS_CODE", "BUFFER",
    "WORK_TOTAL", "ENTRY_INDEX", "MORE_INPUT", "K",       "ACCT_NO",     "CUST_NAME",
    "PAGE_NO",    "RETURN_CODE", "$AMT",       "DATE_IN", "KEY_VALUE",   "#ITEMS"};

constexpr std::array<std::string_view, 8> kBuiltins = {"SUBSTR", "LENGTH", "INDEX",  "TRIM",
                                                       "MOD",    "ROUND",  "VERIFY", "MAX"};

constexpr std::array<std::string_view, 8> kAttributes = {"FIXED BIN(31) INIT(0)",
                                                         "FIXED DEC(11,2)",
                                                         "CHAR(80)",
                                                         "BIT(1) INIT('1'B)",
                                                         "POINTER",
                                                         "CHAR(8) VARYING",
                                                         "FLOAT BIN",
                                                         "FIXED DEC(7) INIT(0)"};

constexpr std::array<std::string_view, 6> kFiles = {"INFILE",   "OUTFILE", "MASTER",
                                                    "SYSPRINT", "REPORT",  "TRANS"};

constexpr std::array<std::string_view, 6> kLabels = {"RETRY",     "NEXT_REC", "SKIP_IT",
                                                     "EXIT_PARA", "AGAIN",    "DONE"};

constexpr std::array<std::string_view, 6> kConditions = {
    "ENDFILE(INFILE)", "ERROR", "CONVERSION", "ZERODIVIDE", "KEY(MASTER)", "UNDEFINEDFILE(REPORT)"};

constexpr std::array<std::string_view, 6> kPrograms = {"CUSTINQ", "ACCTUPD",  "LOANCALC",
                                                       "PRTSTMT", "AUDITLOG", "RATEGET"};

constexpr std::array<std::string_view, 40> kCommentWords = {
    "read",    "the",     "next",   "record", "of",       "master",  "file",   "and",
    "check",   "limit",   "add",    "to",     "totals",   "print",   "each",   "line",
    "update",  "rate",    "when",   "found",  "skip",     "empty",   "fields", "once",
    "account", "balance", "is",     "moved",  "before",   "posting", "return", "code",
    "set",     "by",      "caller", "see",    "customer", "number",  "zero",   "page"};

constexpr std::array<std::string_view, 4> kOperators = {" + ", " - ", " * ", " / "};
constexpr std::array<std::string_view, 5> kComparisons = {" > ", " < ", " = ",
                                                          " >= ", " \xC2\xAC= "};

char LowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The external procedure number `module` of source `file`: module 0 of
// every source can be named from any other, later ones from their own.
std::string ModuleName(std::uint32_t file, std::uint32_t module) {
  std::string name(kModuleStems[(file + module) % kModuleStems.size()]);
  AppendDigits(name, file, 6);
  if (module > 0) {
    name += 'M';
    AppendDigits(name, module, 4);
  }
  return name;
}

// Writes PL/I text into out, a statement or comment at a time, laid out as
// its format asks. The names it may call are those of the procedures open
// around the statement being written.
class PliMaker {
 public:
  PliMaker(std::string& out, Random& random, PliFormat format);

  void Source(const PliSourceSpot& spot, std::size_t byteTarget);
  void Member(std::uint32_t member);

 private:
  struct Procedure {
    std::string name;
    bool function = false;
  };

  std::size_t Appended() const { return out_.size() - sourceStart_; }

  // Layout.
  void Put(std::string_view text);
  void Code(std::string text);
  void CloseComment(std::string& text) const;
  void Line(std::string_view text, std::size_t indent);
  void Record(std::string_view text, bool columnOne = false);
  std::string Indentation(std::size_t indent) const;
  void Deeper() { indent_ += indentStep_; }
  void Shallower() { indent_ -= indentStep_; }

  // Procedures.
  void Module(const PliSourceSpot& spot, std::uint32_t module, std::size_t sectionEnd);
  std::vector<Procedure> InternalProcedures(std::size_t moduleBytes);
  void Internal(const Procedure& procedure, std::size_t sectionEnd, int nesting);
  void ProcedureStatement(std::string_view name, std::string_view options, bool parameters);
  void ProcedureEnd(std::string_view name);
  void Declarations(std::size_t sectionEnd, std::uint32_t includes);

  // Declarations.
  void Declaration();
  void FactoredDeclaration();
  void StructureDeclaration(std::string_view name, std::uint32_t fields);
  void EntryDeclaration();
  void Include();

  // Statements.
  void Body(std::size_t sectionEnd, int depth);
  void Statement(int depth);
  void CallStatement();
  void IfThenCall();
  void Assignment();
  void IfThenDo(int depth);
  void DoLoop(int depth);
  void SelectGroup(int depth);
  void PutStatement();
  void FileStatement();
  void StringOverLines();
  void Comment();
  void HeaderBox(std::string_view title, std::uint32_t lines);
  void LabelledStatement();
  void ExecOrFetch();
  void OnUnit();
  void GroupBody(int depth, std::string end = "END;");

  // Pieces of statements.
  std::string Callee();
  std::string SetName();
  std::string Arguments();
  std::string Condition();
  std::string Operand();
  std::string Expression();
  std::string FunctionReference();
  std::string Words(std::uint32_t fewest, std::uint32_t spread);
  std::string QuotedText();

  std::string& out_;
  Random& random_;
  PliFormat format_;
  std::size_t sourceStart_;
  std::string lineEnd_ = "\n";
  bool tabs_ = false;
  bool lower_ = false;
  std::size_t indent_ = 0;
  std::size_t indentStep_ = 2;
  std::uint32_t sequence_ = 0;
  PliSourceSpot spot_;
  std::uint32_t module_ = 0;
  std::size_t groupLimit_ = 0;
  std::vector<Procedure> visible_;
  std::vector<std::string> declaredEntries_;
};

PliMaker::PliMaker(std::string& out, Random& random, PliFormat format)
    : out_(out), random_(random), format_(format), sourceStart_(out.size()) {
  if (format_ == PliFormat::kFree) {
    if (random_.OneIn(kCrLfOneIn)) lineEnd_ = "\r\n";
    tabs_ = random_.OneIn(kTabsOneIn);
  }
  indentStep_ = 2 + random_.Below(2);
}

// --- Layout --------------------------------------------------------------------

// Writes text at the current indent; each line after a LF in it is a
// continuation, indented a little further.
void PliMaker::Put(std::string_view text) {
  std::size_t indent = indent_;
  while (true) {
    const std::size_t cut = text.find('\n');
    Line(text.substr(0, cut), indent);
    if (cut == std::string_view::npos) return;
    text.remove_prefix(cut + 1);
    indent = indent_ + kContinuationIndent;
  }
}

// A statement, now and then with a comment after it.
void PliMaker::Code(std::string text) {
  if (random_.OneIn(kTrailingCommentOneIn)) {
    text += random_.OneIn(2) ? "  /* " : " /* ";
    text += Words(2, 6);
    CloseComment(text);
  }
  Put(text);
}

// Ends the comment at the end of text; in fixed format at the right margin
// where it fits, as comments are aligned in such sources.
void PliMaker::CloseComment(std::string& text) const {
  const std::size_t lastLine = text.size() - (text.rfind('\n') + 1);
  const std::size_t indent = lastLine == text.size() ? indent_ : indent_ + kContinuationIndent;
  const std::size_t closed = indent + lastLine + 3;
  if (format_ == PliFormat::kFixed && closed < kFixedTextWidth) {
    text.append(kFixedTextWidth - closed, ' ');
  }
  text += " */";
}

// One line of text at an indent; in fixed format a line too long for the
// margins goes on to the next at a blank (in a string or a comment too,
// which then spans lines).
void PliMaker::Line(std::string_view text, std::size_t indent) {
  std::string line = Indentation(indent);
  line += text;
  while (format_ == PliFormat::kFixed && line.size() > kFixedTextWidth) {
    std::size_t cut = line.rfind(' ', kFixedTextWidth);
    if (cut == std::string::npos || cut <= indent) cut = kFixedTextWidth;
    Record(std::string_view(line).substr(0, cut));
    const std::size_t restStart = line.find_first_not_of(' ', cut);
    std::string rest = Indentation(indent + kContinuationIndent);
    if (restStart != std::string::npos) rest.append(line, restStart, std::string::npos);
    line = std::move(rest);
  }
  Record(line);
}

// One physical line; in fixed format column 1 is blank unless columnOne,
// and blanks fill the record to the sequence number.
void PliMaker::Record(std::string_view text, bool columnOne) {
  const std::size_t start = out_.size();
  if (format_ == PliFormat::kFixed && !columnOne) out_ += ' ';
  out_ += text;
  if (lower_) {
    for (std::size_t i = start; i < out_.size(); ++i) out_[i] = LowerCase(out_[i]);
  }
  if (format_ == PliFormat::kFixed) {
    out_.resize(start + kSequenceColumn, ' ');
    sequence_ += kSequenceStep;
    AppendDigits(out_, sequence_, kSequenceDigits);
  }
  out_ += lineEnd_;
}

std::string PliMaker::Indentation(std::size_t indent) const {
  if (!tabs_) return std::string(indent, ' ');
  std::string blanks(indent / kTabWidth, '\t');
  blanks.append(indent % kTabWidth, ' ');
  return blanks;
}

// --- Procedures ----------------------------------------------------------------

void PliMaker::Source(const PliSourceSpot& spot, std::size_t byteTarget) {
  spot_ = spot;
  if (format_ == PliFormat::kFixed && random_.OneIn(kProcessOneIn)) {
    Record("*PROCESS OPT(2), LIMITS(EXTNAME(31));", true);
  }
  for (std::uint32_t module = 0; module == 0 || Appended() < byteTarget; ++module) {
    const std::size_t size = kFewestModuleBytes + random_.Below(kModuleByteSpread);
    Module(spot, module, std::min(byteTarget, Appended() + size));
  }
}

// One external procedure, ending at or just past sectionEnd appended bytes:
// a comment box, the PROCEDURE statement, declarations, its own statements,
// then its internal procedures.
void PliMaker::Module(const PliSourceSpot& spot, std::uint32_t module, std::size_t sectionEnd) {
  const std::size_t start = Appended();
  const std::size_t bytes = sectionEnd > start ? sectionEnd - start : 0;
  module_ = module;
  lower_ = random_.OneIn(kLowerCaseOneIn);
  declaredEntries_.clear();
  visible_ = InternalProcedures(bytes);

  const std::string name = ModuleName(spot.file, module);
  HeaderBox("MODULE: " + name, 2 + random_.Below(static_cast<std::uint32_t>(3 + bytes / 2000)));
  const bool main = module == 0 && random_.OneIn(2);
  ProcedureStatement(name, main ? " OPTIONS(MAIN)" : "", !main);
  Deeper();
  const std::uint32_t includes =
      bytes >= kBytesForIncludes ? random_.Below(3) : (random_.OneIn(kSmallIncludeOneIn) ? 1 : 0);
  Declarations(start + bytes * kDeclarationPercent / 100, includes);
  const std::size_t afterDeclarations = Appended();
  const std::size_t rest = sectionEnd - std::min(sectionEnd, afterDeclarations);
  Body(visible_.empty() ? sectionEnd : afterDeclarations + rest * kBodyPercent / 100, 0);
  const std::vector<Procedure> internals = visible_;
  for (std::size_t i = 0; i < internals.size(); ++i) {
    const std::size_t left = sectionEnd - std::min(sectionEnd, Appended());
    Internal(internals[i], Appended() + left / (internals.size() - i), 1);
  }
  Shallower();
  ProcedureEnd(name);
}

// Distinct names from the pool, one procedure in three a function.
std::vector<PliMaker::Procedure> PliMaker::InternalProcedures(std::size_t moduleBytes) {
  const auto fitting = static_cast<std::uint32_t>(
      std::min<std::size_t>(kMostInternals, moduleBytes / kBytesPerInternal));
  const std::uint32_t count = random_.Below(fitting + 1);
  const std::uint32_t first = random_.Below(static_cast<std::uint32_t>(kInternalNames.size()));
  std::vector<Procedure> procedures;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::string_view name = kInternalNames[(first + i) % kInternalNames.size()];
    procedures.push_back({std::string(name), random_.OneIn(3)});
  }
  return procedures;
}

// An internal procedure; at nesting 1 it may hold one of its own, which it
// and only it may call.
void PliMaker::Internal(const Procedure& procedure, std::size_t sectionEnd, int nesting) {
  if (random_.OneIn(2)) Comment();
  ProcedureStatement(procedure.name, procedure.function ? " RETURNS(FIXED BIN(31))" : "",
                     random_.OneIn(2));
  Deeper();
  for (std::uint32_t i = 1 + random_.Below(2); i > 0; --i) Declaration();
  const std::size_t outerCount = visible_.size();
  const bool nested = nesting == 1 && random_.OneIn(kNestedOneIn);
  if (nested) visible_.push_back({procedure.name + "_STEP", random_.OneIn(3)});
  const std::size_t left = sectionEnd - std::min(sectionEnd, Appended());
  Body(Appended() + (nested ? left / 2 : left), 0);
  if (procedure.function) Code("RETURN(" + Expression() + ");");
  if (nested) {
    const Procedure inner = visible_.back();
    Internal(inner, sectionEnd, nesting + 1);
  }
  visible_.resize(outerCount);
  Shallower();
  ProcedureEnd(procedure.name);
}

// The label in one of the ways it is written, PROC or PROCEDURE, and the
// parameters.
void PliMaker::ProcedureStatement(std::string_view name, std::string_view options,
                                  bool parameters) {
  std::string text(name);
  const std::uint32_t style = random_.Below(4);
  text += style == 0 ? ":PROC" : style == 1 ? ": PROCEDURE" : style == 2 ? " : PROC" : ": PROC";
  if (parameters) {
    text += '(';
    text += Pick(random_, kVariables);
    if (random_.OneIn(2)) {
      text += ", ";
      text += Pick(random_, kVariables);
    }
    text += ')';
  }
  text += options;
  text += ';';
  Code(text);
}

void PliMaker::ProcedureEnd(std::string_view name) {
  Code(random_.OneIn(4) ? std::string("END;") : "END " + std::string(name) + ";");
}

// Declarations up to sectionEnd appended bytes, some of them includes; a
// procedure always declares a few names.
void PliMaker::Declarations(std::size_t sectionEnd, std::uint32_t includes) {
  std::uint32_t written = 0;
  while (written < 2 || Appended() < sectionEnd) {
    if (includes > 0 && random_.OneIn(3)) {
      Include();
      --includes;
    } else {
      Declaration();
    }
    ++written;
  }
  for (; includes > 0; --includes) Include();
}

// --- Declarations --------------------------------------------------------------

void PliMaker::Declaration() {
  const std::uint32_t roll = random_.Below(10);
  if (roll < 3) {
    FactoredDeclaration();
  } else if (roll < 5) {
    const std::string_view name = Pick(random_, kVariables);
    StructureDeclaration(name, 3 + random_.Below(6));
  } else if (roll < 7) {
    EntryDeclaration();
  } else if (roll < 8) {
    Code("DCL (SUBSTR, LENGTH, INDEX, TRIM, MOD) BUILTIN;");
  } else if (roll < 9) {
    Code("DCL " + std::string(Pick(random_, kFiles)) + " FILE RECORD INPUT;");
  } else {
    std::string text = random_.OneIn(2) ? "DECLARE " : "DCL ";
    text += Pick(random_, kVariables);
    text += ' ';
    text += Pick(random_, kAttributes);
    Code(text + ';');
  }
}

// DCL (A, B, C) attributes;
void PliMaker::FactoredDeclaration() {
  std::string text = "DCL (";
  const std::uint32_t names = 2 + random_.Below(4);
  for (std::uint32_t i = 0; i < names; ++i) {
    if (i > 0) text += ", ";
    text += Pick(random_, kVariables);
  }
  text += ") ";
  text += Pick(random_, kAttributes);
  text += ';';
  Code(text);
}

// A structure with level numbers, one member to a line, some of them
// structures again.
void PliMaker::StructureDeclaration(std::string_view name, std::uint32_t fields) {
  std::string text = "DCL 1 ";
  text += name;
  text += random_.OneIn(3) ? " BASED(P)," : ",";
  std::uint32_t level = 2;
  for (std::uint32_t i = 0; i < fields; ++i) {
    text += '\n';
    text.append(std::size_t{level} * 2, ' ');
    text += static_cast<char>('0' + level);
    text += ' ';
    text += Pick(random_, kVariables);
    text += '_';
    AppendDigits(text, i, 2);
    if (i + 1 < fields && level < 4 && random_.OneIn(4)) {
      text += ',';
      ++level;
      continue;
    }
    text += ' ';
    text += Pick(random_, kAttributes);
    text += i + 1 < fields ? "," : ";";
  }
  Code(text);
}

// DCL NAME ENTRY(...) EXTERNAL; or a factored list of entries.
void PliMaker::EntryDeclaration() {
  const std::string_view first = Pick(random_, kExternalNames);
  declaredEntries_.emplace_back(first);
  if (random_.OneIn(3)) {
    const std::string_view second = Pick(random_, kExternalNames);
    declaredEntries_.emplace_back(second);
    Code("DCL (" + std::string(first) + ", " + std::string(second) + ") ENTRY;");
    return;
  }
  std::string text = "DCL ";
  text += first;
  text += random_.OneIn(2) ? " ENTRY(CHAR(*), FIXED BIN(31))" : " ENTRY";
  text += random_.OneIn(2) ? " EXTERNAL;" : " EXT OPTIONS(ASM);";
  Code(text);
}

void PliMaker::Include() {
  const std::string_view member = Pick(random_, kMemberNames);
  Code(random_.OneIn(3) ? "%INCLUDE SYSLIB(" + std::string(member) + ");"
                        : "%INCLUDE " + std::string(member) + ";");
}

// --- Statements ----------------------------------------------------------------

// Statements up to sectionEnd appended bytes, at least one; no group of
// them goes on past the end of the procedure's own statements.
void PliMaker::Body(std::size_t sectionEnd, int depth) {
  if (depth == 0) groupLimit_ = sectionEnd;
  do {
    Statement(depth);
  } while (Appended() < sectionEnd);
}

// One statement or comment, of a kind picked with the weights below (out of
// 100): the rolls past the last kind, and groups at the deepest nesting, are
// assignments.
void PliMaker::Statement(int depth) {
  std::uint32_t roll = random_.Below(100);
  if (roll >= 88 || (depth >= kDeepestGroup && roll >= 32 && roll < 44)) roll = 20;
  if (roll < 14) {
    CallStatement();
  } else if (roll < 20) {
    IfThenCall();
  } else if (roll < 32) {
    Assignment();
  } else if (roll < 37) {
    IfThenDo(depth);
  } else if (roll < 41) {
    DoLoop(depth);
  } else if (roll < 44) {
    SelectGroup(depth);
  } else if (roll < 49) {
    PutStatement();
  } else if (roll < 53) {
    FileStatement();
  } else if (roll < 56) {
    StringOverLines();
  } else if (roll < 78) {
    Comment();
  } else if (roll < 81) {
    Put("");
  } else if (roll < 84) {
    LabelledStatement();
  } else if (roll < 86) {
    ExecOrFetch();
  } else {
    OnUnit();
  }
}

// CALL NAME; CALL NAME(args); now and then with the name on the next line.
void PliMaker::CallStatement() {
  std::string text = random_.OneIn(30) ? "CALL\n" : "CALL ";
  text += Callee();
  if (random_.OneIn(2)) text += Arguments();
  text += ';';
  Code(text);
}

// IF ... THEN CALL X; and now and then ELSE CALL Y; after it.
void PliMaker::IfThenCall() {
  std::string text = "IF " + Condition();
  text += random_.OneIn(4) ? "\nTHEN CALL " : " THEN CALL ";
  text += Callee();
  if (random_.OneIn(3)) text += Arguments();
  text += ';';
  Code(text);
  if (random_.OneIn(2)) Code("ELSE CALL " + Callee() + ";");
}

void PliMaker::Assignment() {
  std::string text(Pick(random_, kVariables));
  text += " = ";
  if (random_.OneIn(3)) {
    text += FunctionReference();
    text += Pick(random_, kOperators);
    text += Operand();
  } else {
    text += Expression();
  }
  text += ';';
  Code(text);
}

void PliMaker::IfThenDo(int depth) {
  Code("IF " + Condition() + " THEN DO;");
  GroupBody(depth);
  const std::uint32_t otherwise = random_.Below(3);
  if (otherwise == 0) {
    Code("ELSE DO;");
    GroupBody(depth);
  } else if (otherwise == 1) {
    Code("ELSE CALL " + Callee() + ";");
  }
}

// DO loops of three kinds; a labelled one is left from inside and ended by
// its label.
void PliMaker::DoLoop(int depth) {
  const std::uint32_t kind = random_.Below(3);
  std::string head = kind == 0   ? "DO I = 1 TO " + std::to_string(1 + random_.Below(500)) + ";"
                     : kind == 1 ? std::string("DO WHILE (MORE_INPUT);")
                                 : "DO UNTIL (" + Condition() + ");";
  if (!random_.OneIn(3)) {
    Code(head);
    GroupBody(depth);
    return;
  }
  const std::string label(Pick(random_, kLabels));
  Code(label + ": " + head);
  Deeper();
  Code("IF " + Condition() + " THEN LEAVE " + label + ";");
  Shallower();
  GroupBody(depth, "END " + label + ";");
}

// A group's statements, one step deeper, and its END statement.
void PliMaker::GroupBody(int depth, std::string end) {
  Deeper();
  const std::size_t wanted = Appended() + kFewestGroupBytes + random_.Below(kGroupByteSpread);
  Body(std::min(wanted, groupLimit_), depth + 1);
  Shallower();
  Code(std::move(end));
}

void PliMaker::SelectGroup(int depth) {
  Code("SELECT (" + std::string(Pick(random_, kVariables)) + ");");
  Deeper();
  for (std::uint32_t i = 2 + random_.Below(3); i > 0; --i) {
    std::string when = "WHEN ('";
    when += static_cast<char>('A' + random_.Below(26));
    when += "') ";
    if (random_.OneIn(4)) {
      Code(when + "DO;");
      GroupBody(depth);
    } else {
      when += "CALL " + Callee();
      if (random_.OneIn(2)) when += Arguments();
      Code(when + ";");
    }
  }
  Code(random_.OneIn(2) ? "OTHERWISE CALL " + Callee() + ";" : std::string("OTHERWISE;"));
  Shallower();
  Code("END;");
}

// PUT with LIST and EDIT, whose format items are no calls.
void PliMaker::PutStatement() {
  const std::string variable(Pick(random_, kVariables));
  switch (random_.Below(3)) {
    case 0:
      Code("PUT SKIP LIST('" + QuotedText() + "', " + variable + ");");
      break;
    case 1:
      Code("PUT EDIT(" + variable + ", " + std::string(Pick(random_, kVariables)) +
           ") (A(8), X(2), F(7,2));");
      break;
    default:
      Code("PUT FILE(SYSPRINT) SKIP(2) EDIT('" + QuotedText() + "') (COL(10), A);");
  }
}

void PliMaker::FileStatement() {
  const std::string file(Pick(random_, kFiles));
  switch (random_.Below(4)) {
    case 0:
      Code("READ FILE(" + file + ") INTO(REC_AREA);");
      break;
    case 1:
      Code("WRITE FILE(" + file + ") FROM(REC_AREA);");
      break;
    case 2:
      Code("OPEN FILE(" + file + ") INPUT;");
      break;
    default:
      Code("CLOSE FILE(" + file + ");");
  }
}

// A message whose string goes on over two or three lines, with doubled
// quotes in it.
void PliMaker::StringOverLines() {
  const bool apostrophes = !random_.OneIn(4);
  const std::string quote = apostrophes ? "'" : "\"";
  const bool assigned = random_.OneIn(2);
  std::string text = assigned ? "MSG_TEXT = " + quote : "PUT SKIP LIST(" + quote;
  text += QuotedText();
  for (std::uint32_t i = 1 + random_.Below(2); i > 0; --i) {
    text += '\n';
    text += Words(3, 5);
  }
  text += ' ';
  text += quote + quote + Words(1, 2) + quote + quote;
  text += quote;
  text += assigned ? ";" : ");";
  Code(text);
}

// A comment: one line, or a block of lines.
void PliMaker::Comment() {
  std::string text;
  if (random_.OneIn(3)) {
    text = "/* " + Words(4, 6);
    for (std::uint32_t i = 1 + random_.Below(3); i > 0; --i) text += "\n   " + Words(4, 6);
  } else {
    text = "/* " + Words(3, 8);
  }
  CloseComment(text);
  Put(text);
}

// A box of asterisks, the title, and lines of words inside.
void PliMaker::HeaderBox(std::string_view title, std::uint32_t lines) {
  const std::string edge = "/" + std::string(kBoxWidth - 2, '*') + "/";
  const auto boxLine = [&](std::string inside) {
    inside.resize(kBoxWidth - 6, ' ');
    Put("/* " + inside + " */");
  };
  Put(edge);
  boxLine(std::string(title));
  for (std::uint32_t i = 0; i < lines; ++i) boxLine(Words(3, 6));
  Put(edge);
}

// A statement behind a label, written with or without blanks, subscripted
// now and then, and a GO TO it.
void PliMaker::LabelledStatement() {
  std::string label(Pick(random_, kLabels));
  if (random_.OneIn(6)) label += "(" + std::to_string(1 + random_.Below(9)) + ")";
  const std::uint32_t style = random_.Below(3);
  label += style == 0 ? ":" : style == 1 ? ": " : " : ";
  Code(label + "CALL " + Callee() + ";");
  if (random_.OneIn(2)) {
    const std::string condition = Condition();
    Code("IF " + condition + " THEN GO TO " + std::string(Pick(random_, kLabels)) + ";");
  }
}

// EXEC CICS LINK and XCTL, EXEC SQL CALL, FETCH and RELEASE.
void PliMaker::ExecOrFetch() {
  const std::string program(Pick(random_, kPrograms));
  switch (random_.Below(4)) {
    case 0:
      Code("EXEC CICS LINK PROGRAM('" + program + "')\nCOMMAREA(COMM_AREA) LENGTH(200);");
      break;
    case 1:
      Code("EXEC CICS XCTL COMMAREA(COMM_AREA) PROGRAM(NEXT_PROGRAM);");
      break;
    case 2:
      Code("EXEC SQL CALL " + program + "(:ACCT_NO, :BALANCE);");
      break;
    default:
      Code("FETCH " + program + ";");
      Code("CALL " + program + Arguments() + ";");
      Code("RELEASE " + program + ";");
  }
}

// ON units that call, assign or open a block; SIGNAL and REVERT.
void PliMaker::OnUnit() {
  const std::string condition(Pick(random_, kConditions));
  switch (random_.Below(4)) {
    case 0:
      Code("ON " + condition + (random_.OneIn(3) ? " SNAP CALL " : " CALL ") + Callee() + ";");
      break;
    case 1:
      Code("ON " + condition + " MORE_INPUT = '0'B;");
      break;
    case 2:
      Code("ON " + condition + " BEGIN;");
      Deeper();
      Code("CALL PLIDUMP('TBFC', '" + QuotedText() + "');");
      Shallower();
      Code("END;");
      break;
    default:
      Code(std::string(random_.OneIn(2) ? "SIGNAL " : "REVERT ") + condition + ";");
  }
}

// --- Pieces of statements ------------------------------------------------------

// A name to call: an internal procedure in reach, a procedure of the set,
// an entry this procedure declares, or a name declared nowhere.
std::string PliMaker::Callee() {
  const std::uint32_t roll = random_.Below(20);
  if (roll < 8 && !visible_.empty()) {
    return visible_[random_.Below(static_cast<std::uint32_t>(visible_.size()))].name;
  }
  if (roll < 12) return SetName();
  if (roll < 17 && !declaredEntries_.empty()) {
    return declaredEntries_[random_.Below(static_cast<std::uint32_t>(declaredEntries_.size()))];
  }
  return std::string(Pick(random_, kExternalNames));
}

// An external procedure of the set: the first of any source, or an earlier
// one of this source.
std::string PliMaker::SetName() {
  if (module_ > 0 && random_.OneIn(2)) return ModuleName(spot_.file, random_.Below(module_));
  return ModuleName(random_.Below(spot_.files), 0);
}

std::string PliMaker::Arguments() {
  std::string text = "(";
  const std::uint32_t count = 1 + random_.Below(3);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (i > 0) text += ", ";
    if (random_.OneIn(5)) {
      text += "'" + std::string(Pick(random_, kCommentWords)) + "'";
    } else {
      text += Operand();
    }
  }
  return text + ")";
}

std::string PliMaker::Condition() {
  std::string text(Pick(random_, kVariables));
  text += Pick(random_, kComparisons);
  text += Operand();
  if (random_.OneIn(4)) {
    text = "(" + text + ") & (";
    text += Pick(random_, kVariables);
    text += " < " + std::to_string(random_.Below(100)) + ")";
  }
  return text;
}

std::string PliMaker::Operand() {
  if (random_.OneIn(3)) return std::to_string(random_.Below(10000));
  return std::string(Pick(random_, kVariables));
}

std::string PliMaker::Expression() {
  std::string text = Operand();
  for (std::uint32_t i = random_.Below(4); i > 0; --i) {
    text += Pick(random_, kOperators);
    text += Operand();
  }
  return text;
}

// A function of this procedure in reach, a built-in, or now and then a
// procedure of the set used as a function.
std::string PliMaker::FunctionReference() {
  std::vector<const Procedure*> functions;
  for (const Procedure& procedure : visible_) {
    if (procedure.function) functions.push_back(&procedure);
  }
  const std::uint32_t roll = random_.Below(10);
  std::string text;
  if (roll < 5 && !functions.empty()) {
    text = functions[random_.Below(static_cast<std::uint32_t>(functions.size()))]->name;
  } else if (roll == 9) {
    text = SetName();
  } else {
    text = Pick(random_, kBuiltins);
    text += "(";
    text += Pick(random_, kVariables);
    return text + ", " + std::to_string(1 + random_.Below(8)) + ")";
  }
  return text + Arguments();
}

// Words for a comment or a message, in upper case or as a sentence.
std::string PliMaker::Words(std::uint32_t fewest, std::uint32_t spread) {
  std::string text;
  const bool upper = random_.OneIn(2);
  for (std::uint32_t i = fewest + random_.Below(spread); i > 0; --i) {
    if (!text.empty()) text += ' ';
    text += Pick(random_, kCommentWords);
  }
  if (upper) {
    std::transform(text.begin(), text.end(), text.begin(), UpperCase);
  } else {
    text[0] = UpperCase(text[0]);
  }
  return text;
}

// Text for a string in apostrophes, now and then with one doubled inside.
std::string PliMaker::QuotedText() {
  std::string text = Words(2, 4);
  if (random_.OneIn(3)) text += " ''" + std::string(Pick(random_, kCommentWords)) + "''";
  return text;
}

// --- Members -------------------------------------------------------------------

void PliMaker::Member(std::uint32_t member) {
  const std::string_view name = kMemberNames[member % kMemberNames.size()];
  HeaderBox("MEMBER: " + std::string(name), 2 + random_.Below(3));
  StructureDeclaration(std::string(name) + "_AREA", 6 + random_.Below(9));
  for (std::uint32_t i = random_.Below(3); i > 0; --i) {
    Comment();
    EntryDeclaration();
  }
}

}  // namespace

std::uint32_t PliMemberCount() { return static_cast<std::uint32_t>(kMemberNames.size()); }

std::string_view PliMemberName(std::uint32_t member) {
  return kMemberNames[member % kMemberNames.size()];
}

void AppendPliSource(std::string& out, Random& random, const PliSourceSpot& spot,
                     std::size_t byteTarget) {
  PliMaker(out, random, spot.format).Source(spot, byteTarget);
}

void AppendPliMember(std::string& out, Random& random, PliFormat format, std::uint32_t member) {
  PliMaker(out, random, format).Member(member);
}

}  // namespace karvo::bench
