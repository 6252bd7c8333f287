#include "scan/statement_reader.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace karvo::scan {

namespace {

/// The words that begin a statement the reader tells apart; any other word
/// begins an assignment or a statement of keyword options (PUT, READ, ...).
enum class Keyword : std::uint8_t {
  kNone,
  kProcedure,
  kEntry,
  kBegin,
  kPackage,
  kDo,
  kSelect,
  kEnd,
  kIf,
  kElse,
  kWhen,
  kOtherwise,
  kOn,
  kCall,
  kFetch,
  kExec,
  kDeclare,
  /// Statements that hold no call site: their names are labels, conditions,
  /// attributes or format items (GO TO, LEAVE, SIGNAL, FORMAT, ...).
  kNoReferences,
};

/// Sorted by word, those of a first letter side by side.
constexpr std::array<std::pair<std::string_view, Keyword>, 29> kKeywords = {{
    {"BEGIN", Keyword::kBegin},
    {"CALL", Keyword::kCall},
    {"DCL", Keyword::kDeclare},
    {"DECLARE", Keyword::kDeclare},
    {"DEFAULT", Keyword::kNoReferences},
    {"DFT", Keyword::kNoReferences},
    {"DO", Keyword::kDo},
    {"ELSE", Keyword::kElse},
    {"END", Keyword::kEnd},
    {"ENTRY", Keyword::kEntry},
    {"EXEC", Keyword::kExec},
    {"FETCH", Keyword::kFetch},
    {"FORMAT", Keyword::kNoReferences},
    {"GO", Keyword::kNoReferences},
    {"GOTO", Keyword::kNoReferences},
    {"IF", Keyword::kIf},
    {"ITERATE", Keyword::kNoReferences},
    {"LEAVE", Keyword::kNoReferences},
    {"ON", Keyword::kOn},
    {"OTHER", Keyword::kOtherwise},
    {"OTHERWISE", Keyword::kOtherwise},
    {"PACKAGE", Keyword::kPackage},
    {"PROC", Keyword::kProcedure},
    {"PROCEDURE", Keyword::kProcedure},
    {"RELEASE", Keyword::kNoReferences},
    {"REVERT", Keyword::kNoReferences},
    {"SELECT", Keyword::kSelect},
    {"SIGNAL", Keyword::kNoReferences},
    {"WHEN", Keyword::kWhen},
}};

/// Whether two words are the same, compared in place: a library call each
/// took longer than the few bytes of a keyword.
constexpr bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

/// What tells most names from a set of upper-case words without comparing
/// them: the lengths of the words and their first letters.
class WordFilter {
 public:
  constexpr void Add(std::string_view word) {
    lengths_ |= std::uint64_t{1} << std::min<std::size_t>(word.size(), 63);
    letters_ |= std::uint32_t{1} << LetterOf(word);
  }
  /// False for a word that is none of those added.
  constexpr bool MayHold(std::string_view word) const {
    return word.size() < 63 && (lengths_ >> word.size() & 1) != 0 &&
           (letters_ >> LetterOf(word) & 1) != 0;
  }

 private:
  /// 0 to 25 for A to Z, 26 for anything else.
  static constexpr unsigned LetterOf(std::string_view word) {
    const unsigned letter = word.empty() ? 26 : static_cast<unsigned char>(word[0]) - 'A';
    return letter < 26 ? letter : 26;
  }

  std::uint64_t lengths_ = 0;
  std::uint32_t letters_ = 0;
};

/// A set of upper-case words, most names told apart by its filter.
template <std::size_t N>
class WordSet {
 public:
  constexpr explicit WordSet(const std::array<std::string_view, N>& words) : words_(words) {
    for (const std::string_view word : words_) filter_.Add(word);
  }
  bool Has(std::string_view word) const {
    return filter_.MayHold(word) &&
           std::any_of(words_.begin(), words_.end(),
                       [&](std::string_view candidate) { return SameWord(candidate, word); });
  }

 private:
  std::array<std::string_view, N> words_;
  WordFilter filter_;
};

constexpr WordFilter kKeywordFilter = [] {
  WordFilter filter;
  for (const auto& entry : kKeywords) filter.Add(entry.first);
  return filter;
}();

/// By first letter, A to Z: the stretch of kKeywords that begin with it.
constexpr std::array<std::pair<std::size_t, std::size_t>, 26> kKeywordsByLetter = [] {
  std::array<std::pair<std::size_t, std::size_t>, 26> stretches{};
  for (std::size_t i = kKeywords.size(); i-- > 0;) {
    auto& [first, end] = stretches[static_cast<std::size_t>(kKeywords[i].first[0] - 'A')];
    if (end == 0) end = i + 1;
    first = i;
  }
  return stretches;
}();

/// The keyword the word is, if it is one: looked for among the few of its
/// first letter (a binary search over them all compared it five times).
constexpr Keyword KeywordOf(std::string_view word) {
  // The filter passes only words that begin with a keyword's letter.
  if (!kKeywordFilter.MayHold(word)) return Keyword::kNone;
  const auto [first, end] = kKeywordsByLetter[static_cast<std::size_t>(word[0] - 'A')];
  for (std::size_t i = first; i < end; ++i) {
    if (SameWord(kKeywords[i].first, word)) return kKeywords[i].second;
  }
  return Keyword::kNone;
}

static_assert(
    [] {
      for (const auto& [word, keyword] : kKeywords) {
        if (KeywordOf(word) != keyword) return false;
      }
      return KeywordOf("CALLS") == Keyword::kNone && KeywordOf("WHERE") == Keyword::kNone;
    }(),
    "every keyword is found among those of its first letter");

/// Whether the token is the one-character symbol: the reader asks this of
/// nearly every token, so without a string comparison.
bool IsMark(const Token& token, char symbol) {
  return token.kind == TokenKind::kSymbol && token.text.size() == 1 && token.text[0] == symbol;
}

/// Words of a DO loop's control (DO I = 1 TO N BY 2 WHILE (...)), which are
/// keywords there and no references.
bool IsDoWord(std::string_view word) {
  static constexpr WordSet kDoWords(std::array<std::string_view, 9>{
      "BY", "DOWNTHRU", "FOREVER", "LOOP", "REPEAT", "TO", "UNTIL", "UPTHRU", "WHILE"});
  return kDoWords.Has(word);
}

/// Attributes of a declaration that decide what the name is declared as.
struct Attributes {
  bool entry = false;
  bool builtin = false;
  bool generic = false;
  /// VARIABLE, or an attribute that makes an entry a variable: a dimension,
  /// a storage class, DEFINED, INITIAL, an alignment or PARAMETER.
  bool variable = false;

  void Add(const Attributes& other) {
    entry = entry || other.entry;
    builtin = builtin || other.builtin;
    generic = generic || other.generic;
    variable = variable || other.variable;
  }
};

bool MakesVariable(std::string_view word) {
  static constexpr WordSet kWords(std::array<std::string_view, 17>{
      "ALIGNED", "AUTO", "AUTOMATIC", "BASED", "CONTROLLED", "CTL", "DEF", "DEFINED", "DIM",
      "DIMENSION", "INIT", "INITIAL", "PARAMETER", "PARM", "STATIC", "UNALIGNED", "VARIABLE"});
  return kWords.Has(word);
}

/// A structure member (level above 1) declared ENTRY is an entry variable.
Declared Classify(const Attributes& attributes, bool member) {
  if (attributes.builtin) return Declared::kBuiltin;
  if (attributes.generic) return Declared::kEntryVariable;
  if (attributes.entry) {
    return attributes.variable || member ? Declared::kEntryVariable : Declared::kEntry;
  }
  return Declared::kVariable;
}

/// Whether a number before a declared name is a level above 1, so that
/// the name is a structure member (01 and 1 are the top level).
bool IsMemberLevel(std::string_view number) {
  if (number.find_first_not_of("0123456789") != std::string_view::npos) return false;
  const std::size_t first = number.find_first_not_of('0');
  if (first == std::string_view::npos) return false;
  return number.size() - first > 1 || number[first] > '1';
}

std::string_view WithoutTrailingBlanks(std::string_view text) {
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

/// Factored declarations nested deeper than this are not read further, so
/// that no text makes the reader's recursion run out of stack.
constexpr int kMaxFactoringDepth = 64;

/// A statement longer than this is read in parts of this many tokens, so
/// that text without a ';' (136 bytes a token held) cannot make the
/// memory grow with the bytes; a DCL of the longest INITIAL lists met in
/// practice stays far below it.
constexpr std::size_t kMaxStatementTokens = std::size_t{1} << 16;

/// The room the reader makes at once: tokens of a statement, names called
/// and their bytes, references not yet settled, blocks and groups open at a
/// time. (With room for 64 tokens, the longer statements that most files
/// hold moved the tokens read to a larger room: 1.4 % of the instructions
/// over 10,019 files.)
constexpr std::size_t kTokensAtFirst = 256;
constexpr std::size_t kNamesAtFirst = 32;
constexpr std::size_t kNameBytesAtFirst = 8;
constexpr std::size_t kUnsettledAtFirst = 32;
constexpr std::size_t kUnitsAtFirst = 8;

/// A block or group not yet closed by its END.
struct OpenUnit {
  /// The block it is (an index in FileScan::blocks); none for a DO or
  /// SELECT group.
  std::optional<std::uint32_t> block;
  /// The innermost block around the text within it: its own, or that of
  /// the unit around a group.
  std::optional<std::uint32_t> innermost;
  /// Its labels, for END LABEL.
  std::vector<std::string> labels;
  /// The number of calls added when it opened: those added from there on
  /// stand in it, whichever of them have been dropped since.
  std::size_t firstCall = 0;
  /// For a procedure: the names of its PROC's and ENTRYs' parameter lists.
  std::vector<std::string> parameters;
};

/// Reads statement after statement, holding the tokens of one at a time,
/// and builds the block tree as it goes.
class StatementReader {
 public:
  /// Room is made at once for what most files need: grown from nothing,
  /// the statement, the names and the open units took a dozen blocks of
  /// the heap for each small file.
  StatementReader(TokenFeed& feed, FileScan& scan)
      : feed_(feed), scan_(scan), blocks_(scan.blocks.Growing()), calls_(scan.calls.Growing()) {
    statement_.reserve(kTokensAtFirst);
    names_.Reserve(kNamesAtFirst, kNamesAtFirst * kNameBytesAtFirst);
    notes_.reserve(kNamesAtFirst);
    unsettled_.reserve(kUnsettledAtFirst);
    open_.reserve(kUnitsAtFirst);
  }

  void ReadAll() {
    for (bool continued = false;;) {
      const bool more = ReadStatement();
      // The later parts of a statement read in parts are read as the
      // expressions they mostly are.
      if (continued) {
        ReadReferences(0, End());
      } else if (End() != 0) {
        ReadStatementFrom(0);
      }
      if (!more) break;
      continued = End() == kMaxStatementTokens;
      if (!continued) previousEnd_ = Place(End());
    }
    while (!open_.empty()) CloseInnermost(nullptr);
    if (droppedCount_ > 0) RemoveDroppedCalls();
  }

  /// By block, the names it declares.
  std::vector<DeclaredNames> TakeDeclared() && { return std::move(declared_); }

  /// Gives the scan the names that the raw calls left give, each once, in
  /// the order of the calls: the names of the candidates dropped as data
  /// go.
  void KeepCalledNames() {
    constexpr std::uint32_t kNotCalled = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> kept(names_.size(), kNotCalled);
    // The names kept are counted first, so that the list is made at its
    // size rather than grown name by name.
    std::vector<std::uint32_t> keptNames;
    keptNames.reserve(names_.size());
    std::size_t bytes = 0;
    for (const RawCall& call : calls_) {
      std::uint32_t& index = kept[call.name];
      if (index != kNotCalled) continue;
      index = static_cast<std::uint32_t>(keptNames.size());
      keptNames.push_back(call.name);
      bytes += names_[call.name].size();
    }
    NameList names;
    names.Reserve(keptNames.size(), bytes);
    for (const std::uint32_t name : keptNames) names.Add(names_[name]);
    for (RawCall& call : calls_) call.name = kept[call.name];
    scan_.callNames.Growing() = std::move(names);
  }

 private:
  // --- Tokens -------------------------------------------------------------

  /// The next token into token: the one read ahead, or the feed's.
  void Raw(PlacedToken& token) {
    if (unread_) {
      std::swap(token, *unread_);
      unread_.reset();
      return;
    }
    feed_.Next(token);
    if (token.token.kind != TokenKind::kEnd) NoteLine(token);
  }
  PlacedToken Raw() {
    PlacedToken token;
    Raw(token);
    return token;
  }

  void NoteLine(const PlacedToken& token) {
    if (token.file >= lastLine_.size()) lastLine_.resize(token.file + 1, 0);
    lastLine_[token.file] = token.token.line;
  }

  std::uint32_t LastLine(std::uint32_t file) const {
    return file < lastLine_.size() ? lastLine_[file] : 0;
  }

  /// The next token of the code: preprocessor statements are read and
  /// passed over, and includes handed to the feed, wherever they stand.
  void Fetch(PlacedToken& token) {
    for (;;) {
      Raw(token);
      if (IsMark(token.token, '%')) {
        ReadPreprocessorStatement();
      } else if (token.token.kind == TokenKind::kLibrarianInclude) {
        feed_.Include(
            {{std::string(token.token.text), IncludeKind::kLibrarian, MemberPlace(token)}});
      } else {
        return;
      }
    }
  }

  /// The tokens of the next statement, up to its ';' or its first
  /// kMaxStatementTokens tokens, into statement_; false at the end of the
  /// text.
  bool ReadStatement() {
    // The tokens are read into the places of the statement before, whose
    // strings keep their room: a statement costs no allocation.
    for (statementSize_ = 0; statementSize_ < kMaxStatementTokens; ++statementSize_) {
      if (statementSize_ == statement_.size()) statement_.emplace_back();
      PlacedToken& token = statement_[statementSize_];
      Fetch(token);
      if (token.token.kind == TokenKind::kEnd) return false;
      if (IsMark(token.token, ';')) return true;
    }
    return true;
  }

  // --- Preprocessor statements ---------------------------------------------

  /// After a '%': an include is handed to the feed; a preprocessor
  /// procedure is passed over to its %END; any other statement to its ';'.
  /// A '%' within a statement begins the next one (%IF A %THEN %INCLUDE B;).
  void ReadPreprocessorStatement() {
    for (;;) {
      PlacedToken word = Raw();
      if (word.token.IsName("INCLUDE")) return ReadIncludeList(IncludeKind::kInclude);
      if (word.token.IsName("XINCLUDE")) return ReadIncludeList(IncludeKind::kXInclude);
      if (word.token.kind == TokenKind::kName) {
        PlacedToken next = Raw();
        if (IsMark(next.token, ':')) {
          PlacedToken keyword = Raw();
          if (keyword.token.IsName("PROC") || keyword.token.IsName("PROCEDURE")) {
            return SkipPreprocessorProcedure();
          }
          unread_ = std::move(keyword);
        } else {
          unread_ = std::move(next);
        }
      } else if (IsMark(word.token, ';') || word.token.kind == TokenKind::kEnd) {
        return;
      } else if (IsMark(word.token, '%')) {
        continue;
      }
      if (!SkipPreprocessorText()) return;
    }
  }

  /// Passes over tokens to the ';' that ends the statement (false) or to a
  /// '%' that begins another (true).
  bool SkipPreprocessorText() {
    for (;;) {
      PlacedToken token = Raw();
      if (token.token.kind == TokenKind::kEnd || IsMark(token.token, ';')) return false;
      if (IsMark(token.token, '%')) return true;
    }
  }

  /// Passes over a preprocessor procedure to its %END, past the %DO and
  /// %SELECT groups within it.
  void SkipPreprocessorProcedure() {
    int depth = 0;
    for (;;) {
      PlacedToken token = Raw();
      if (token.token.kind == TokenKind::kEnd) return;
      if (!IsMark(token.token, '%')) continue;
      PlacedToken word = Raw();
      if (word.token.IsName("DO") || word.token.IsName("SELECT")) {
        ++depth;
      } else if (word.token.IsName("END")) {
        if (depth == 0) {
          while (SkipPreprocessorText()) {
          }
          return;
        }
        --depth;
      } else {
        unread_ = std::move(word);
      }
    }
  }

  /// The members of %INCLUDE or %XINCLUDE, to the ';': NAME, LIB(NAME) or
  /// 'file', separated by commas.
  void ReadIncludeList(IncludeKind kind) {
    std::vector<IncludeRequest> members;
    for (;;) {
      PlacedToken token = Raw();
      if (token.token.kind == TokenKind::kEnd || IsMark(token.token, ';')) break;
      if (IsMark(token.token, '%')) {
        unread_ = std::move(token);
        break;
      }
      if (token.token.kind == TokenKind::kString) {
        members.push_back({std::string(token.token.text), kind, MemberPlace(token)});
      } else if (token.token.kind == TokenKind::kName) {
        PlacedToken next = Raw();
        if (IsMark(next.token, '(')) {
          ReadLibraryMember(kind, members);
        } else {
          unread_ = std::move(next);
          members.push_back({std::string(token.token.text), kind, MemberPlace(token)});
        }
      }
    }
    feed_.Include(std::move(members));
  }

  /// LIB(NAME) after its '(': the member, then past the ')'.
  void ReadLibraryMember(IncludeKind kind, std::vector<IncludeRequest>& members) {
    for (;;) {
      PlacedToken token = Raw();
      if (token.token.kind == TokenKind::kEnd || IsMark(token.token, ')')) return;
      if (IsMark(token.token, ';') || IsMark(token.token, '%')) {
        unread_ = std::move(token);
        return;
      }
      if (token.token.kind == TokenKind::kName || token.token.kind == TokenKind::kString) {
        members.push_back({std::string(token.token.text), kind, MemberPlace(token)});
      }
    }
  }

  // --- The statement's tokens ----------------------------------------------

  std::size_t End() const { return statementSize_; }
  const Token& Tok(std::size_t k) const { return statement_[k].token; }
  bool IsSymbol(std::size_t k, std::string_view text) const {
    if (k >= End()) return false;
    return text.size() == 1 ? IsMark(Tok(k), text[0]) : Tok(k).IsSymbol(text);
  }
  bool IsName(std::size_t k) const { return k < End() && Tok(k).kind == TokenKind::kName; }
  bool IsName(std::size_t k, std::string_view text) const {
    return k < End() && Tok(k).IsName(text);
  }

  /// The ')' that closes the '(' at k, or limit when none does before it.
  std::size_t CloseOf(std::size_t k, std::size_t limit) const {
    int depth = 0;
    for (std::size_t j = k; j < limit; ++j) {
      if (IsMark(Tok(j), '(')) {
        ++depth;
      } else if (IsMark(Tok(j), ')') && --depth == 0) {
        return j;
      }
    }
    return limit;
  }
  std::size_t CloseOf(std::size_t k) const { return CloseOf(k, End()); }
  std::size_t AfterGroup(std::size_t k) const { return std::min(CloseOf(k) + 1, End()); }

  /// The first token at parenthesis depth 0 from k on that is the symbol
  /// or the name; End() when there is none.
  std::size_t FindAtDepthZero(std::size_t k, std::string_view text) const {
    int depth = 0;
    for (std::size_t j = k; j < End(); ++j) {
      const Token& token = Tok(j);
      if (IsMark(token, '(')) {
        ++depth;
      } else if (IsMark(token, ')')) {
        depth = std::max(depth - 1, 0);
      } else if (depth == 0 && std::string_view(token.text) == text &&
                 token.kind != TokenKind::kString) {
        return j;
      }
    }
    return End();
  }

  Location Place(std::size_t k) const {
    const PlacedToken& token = statement_[k];
    return {token.file, token.token.line, token.token.column};
  }

  /// A literal's place is that of its first character inside the quotes.
  Location ContentPlace(std::size_t k) const { return ContentPlace(statement_[k]); }
  static Location ContentPlace(const PlacedToken& token) {
    const Token& t = token.token;
    return {token.file, t.line, t.kind == TokenKind::kString ? t.contentColumn : t.column};
  }

  /// Where an include's member is named: inside the quotes of a literal;
  /// the name of a librarian include where the lexer tells it.
  static Location MemberPlace(const PlacedToken& token) {
    const Token& t = token.token;
    const bool content = t.kind == TokenKind::kString ||
                         (t.kind == TokenKind::kLibrarianInclude && t.contentColumn != 0);
    return {token.file, t.line, content ? t.contentColumn : t.column};
  }

  // --- Statements ----------------------------------------------------------

  /// One statement from token i: the clauses that stand before another
  /// statement (IF ... THEN, ELSE, WHEN (...), OTHERWISE, ON condition)
  /// are read one after the other, then the statement they lead to.
  void ReadStatementFrom(std::size_t i) {
    while (i < End()) {
      std::vector<Entry> labels;
      i = ReadPrefixesAndLabels(i, labels, lead_);
      if (i >= End()) return;
      if (!IsName(i) || IsAssignment(i)) return ReadAssignmentOrOptions(i);
      switch (KeywordOf(Tok(i).text)) {
        case Keyword::kIf:
          i = ReadIfClause(i);
          lead_ = CallLead::kThen;
          break;
        case Keyword::kElse:
        case Keyword::kOtherwise:
          lead_ = Tok(i).IsName("ELSE") ? CallLead::kElse : CallLead::kOtherwise;
          ++i;
          break;
        case Keyword::kWhen:
          i = ReadWhenClause(i);
          lead_ = CallLead::kWhen;
          break;
        case Keyword::kOn:
          i = ReadOnClause(i);
          lead_ = CallLead::kOn;
          break;
        case Keyword::kProcedure:
          return OpenProcedure(labels, i);
        case Keyword::kEntry:
          return ReadEntryStatement(labels, i);
        case Keyword::kBegin:
          OpenBlock(BlockKind::kBegin, labels, Place(i));
          return;
        case Keyword::kPackage:
          OpenBlock(BlockKind::kPackage, labels, Place(i));
          return;
        case Keyword::kDo:
          OpenGroup(labels);
          return ReadDoControl(i + 1);
        case Keyword::kSelect:
          OpenGroup(labels);
          return ReadOptions(i);
        case Keyword::kEnd:
          return ReadEnd(i);
        case Keyword::kCall:
          return ReadCall(i);
        case Keyword::kFetch:
          return ReadFetch(i);
        case Keyword::kExec:
          return ReadExec(i);
        case Keyword::kDeclare:
          return ReadDeclaration(i);
        case Keyword::kNoReferences:
          return;
        case Keyword::kNone:
          return ReadAssignmentOrOptions(i);
      }
    }
  }

  /// Condition prefixes (SIZE, NOFOFL): and labels NAME: or NAME(7):,
  /// in any number; the labels into labels, and into last whether a label
  /// or a prefix came last, when any came. The index of what follows.
  std::size_t ReadPrefixesAndLabels(std::size_t i, std::vector<Entry>& labels,
                                    CallLead& last) const {
    for (;;) {
      if (IsSymbol(i, "(")) {
        const std::size_t after = AfterGroup(i);
        if (!IsSymbol(after, ":")) return i;
        i = after + 1;
        last = CallLead::kPrefix;
      } else if (IsName(i)) {
        std::size_t after = i + 1;
        if (IsSymbol(after, "(")) after = AfterGroup(after);
        if (!IsSymbol(after, ":")) return i;
        labels.push_back({std::string(Tok(i).text), Place(i)});
        i = after + 1;
        last = CallLead::kLabel;
      } else {
        return i;
      }
    }
  }

  /// Keywords are not reserved: a statement whose first word is followed
  /// by '=' (after subscripts) assigns to that word, save an IF that holds
  /// a THEN at depth 0.
  bool IsAssignment(std::size_t i) const {
    std::size_t k = i + 1;
    while (IsSymbol(k, "(")) k = AfterGroup(k);
    if (!IsSymbol(k, "=") && !IsCompoundAssignment(k)) return false;
    return !(Tok(i).IsName("IF") && FindAtDepthZero(i + 1, "THEN") != End());
  }

  /// X += 1, X ||= 'A' and the like.
  bool IsCompoundAssignment(std::size_t k) const {
    if (k >= End() || Tok(k).kind != TokenKind::kSymbol) return false;
    static constexpr std::array<std::string_view, 8> kOperators = {"+",  "-",  "*", "/",
                                                                   "**", "||", "&", "|"};
    const bool isOperator =
        std::find(kOperators.begin(), kOperators.end(), Tok(k).text) != kOperators.end();
    return isOperator && IsSymbol(k + 1, "=") && Tok(k + 1).joined;
  }

  void ReadAssignmentOrOptions(std::size_t i) {
    const std::size_t equals = FindAtDepthZero(i, "=");
    if (equals == End()) return ReadOptions(i);
    ReadTargets(i, equals);
    ReadReferences(equals + 1, ByNameOption(equals + 1));
  }

  /// Where the BY NAME option of a structure assignment begins; End() when
  /// it has none.
  std::size_t ByNameOption(std::size_t k) const {
    for (std::size_t comma = FindAtDepthZero(k, ","); comma != End();
         comma = FindAtDepthZero(comma + 1, ",")) {
      if (IsName(comma + 1, "BY") && IsName(comma + 2, "NAME")) return comma;
    }
    return End();
  }

  /// What is assigned to: its names are no references, its subscripts are.
  void ReadTargets(std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end;) {
      if (IsSymbol(k, "(")) {
        ReadReferences(k + 1, CloseOf(k, end));
        k = std::min(CloseOf(k, end) + 1, end);
      } else {
        ++k;
      }
    }
  }

  /// A statement of keyword options (PUT SKIP LIST (...), READ FILE(F)
  /// INTO(X), RETURN (...), SELECT (...)): its words are keywords, what
  /// they hold in parentheses is read for references, save the file of
  /// FILE(...) and COPY(...) and the format lists of EDIT.
  void ReadOptions(std::size_t k) {
    while (k < End()) {
      if (IsName(k) && IsSymbol(k + 1, "(")) {
        const std::string_view word = Tok(k).text;
        if (word == "FILE" || word == "COPY") {
          k = AfterGroup(k + 1);
        } else if (word == "EDIT") {
          k = ReadEditLists(k + 1);
        } else {
          k = ReadGroup(k + 1);
        }
      } else if (IsSymbol(k, "(")) {
        k = ReadGroup(k);
      } else {
        ++k;
      }
    }
  }

  /// The references within the group at k; the index after it.
  std::size_t ReadGroup(std::size_t k) {
    ReadReferences(k + 1, CloseOf(k));
    return AfterGroup(k);
  }

  /// EDIT (data) (format) (data) (format) ...: the data lists are read,
  /// the format lists passed over.
  std::size_t ReadEditLists(std::size_t k) {
    for (bool data = true; IsSymbol(k, "("); data = !data) {
      k = data ? ReadGroup(k) : AfterGroup(k);
    }
    return k;
  }

  /// Every name of an expression is a candidate function reference, save
  /// a name after '.' or '->', a qualifier before '.', and the words of a
  /// DO loop's control (at depth 0 when doWordsAtTop, and within a group
  /// after a DO, as in PUT LIST ((A(I) DO I = 1 TO N))).
  void ReadReferences(std::size_t begin, std::size_t end, bool doWordsAtTop = false) {
    int depth = 0;
    std::vector<int> doDepths;
    for (std::size_t k = begin; k < end; ++k) {
      const Token& token = Tok(k);
      if (IsMark(token, '(')) {
        ++depth;
      } else if (IsMark(token, ')')) {
        if (!doDepths.empty() && doDepths.back() == depth) doDepths.pop_back();
        depth = std::max(depth - 1, 0);
      } else if (token.kind == TokenKind::kName && !IsMemberName(k)) {
        if (depth > 0 && token.IsName("DO")) {
          doDepths.push_back(depth);
          continue;
        }
        const bool doWords =
            depth == 0 ? doWordsAtTop : !doDepths.empty() && doDepths.back() == depth;
        if (doWords && IsDoWord(token.text)) continue;
        AddCall(token.text, CallKind::kFunction, false, Place(k));
      }
    }
  }

  /// A name after '.' or '->', or a qualifier before '.'.
  bool IsMemberName(std::size_t k) const {
    return (k > 0 && (IsSymbol(k - 1, ".") || IsSymbol(k - 1, "->"))) || IsSymbol(k + 1, ".");
  }

  /// IF condition THEN: the condition's references; the index after THEN.
  std::size_t ReadIfClause(std::size_t i) {
    const std::size_t then = FindAtDepthZero(i + 1, "THEN");
    ReadReferences(i + 1, then);
    return then == End() ? End() : then + 1;
  }

  /// WHEN (...): the references of its values; the index after them.
  std::size_t ReadWhenClause(std::size_t i) {
    return IsSymbol(i + 1, "(") ? ReadGroup(i + 1) : i + 1;
  }

  /// ON condition [, condition ...] [SNAP]: the index of the unit that
  /// follows; End() for SYSTEM. Conditions are no references.
  std::size_t ReadOnClause(std::size_t i) {
    std::size_t k = i + 1;
    while (IsName(k)) {
      ++k;
      if (IsSymbol(k, "(")) k = AfterGroup(k);
      if (!IsSymbol(k, ",")) break;
      ++k;
    }
    if (IsName(k, "SNAP")) ++k;
    if (IsName(k, "SYSTEM") && k + 1 == End()) return End();
    return k;
  }

  /// DO [variable = ] control: the variable's subscripts and the
  /// control's expressions are read for references.
  void ReadDoControl(std::size_t k) {
    if (IsName(k) && !IsDoWord(Tok(k).text)) {
      std::size_t after = k + 1;
      while (IsSymbol(after, "(")) after = AfterGroup(after);
      if (IsSymbol(after, "=")) {
        ReadTargets(k, after);
        k = after + 1;
      }
    }
    ReadReferences(k, End(), true);
  }

  /// CALL name [(arguments)] [options]: A.B is reported as it stands and,
  /// like a subscripted V(I)(X), is dynamic by its form.
  void ReadCall(std::size_t i) {
    std::size_t k = i + 1;
    if (!IsName(k)) return ReadOptions(k);
    const std::size_t call = calls_.size();
    const std::size_t number = callsAdded_;
    AddCall(Tok(k).text, CallKind::kCall, false, Place(k));
    calls_[call].form = CallFormOf(i, k);
    std::string name(Tok(k).text);
    bool qualified = false;
    int groups = 0;
    for (++k;;) {
      if (IsSymbol(k, "(")) {
        k = ReadGroup(k);
        ++groups;
      } else if ((IsSymbol(k, ".") || IsSymbol(k, "->")) && IsName(k + 1)) {
        name += Tok(k).text;
        name += Tok(k + 1).text;
        qualified = true;
        k += 2;
      } else {
        break;
      }
    }
    // The first part's name stays noted as called: a declaration of it,
    // kept the longer, decides nothing.
    calls_[call].name = CalledName(name);
    NoteSettled(calls_[call].name, number);
    calls_[call].SetDynamicForm(qualified || groups > 1);
    ReadOptions(k);
  }

  /// How the CALL at i with its name at k is written: what stands before
  /// the keyword on its line, the nearest first.
  CallForm CallFormOf(std::size_t i, std::size_t k) const {
    CallLead lead = Tok(i).column == 1 ? CallLead::kColumnOne : CallLead::kLineStart;
    if (CodeBeforeOnLine(i)) lead = i == 0 ? CallLead::kStatement : lead_;
    const bool laterLine = statement_[k].file != statement_[i].file || Tok(k).line != Tok(i).line;
    return CallForm(lead, laterLine);
  }

  /// Whether code stands before the statement's token k on its line: an
  /// earlier token of the statement, or the end of the one before.
  bool CodeBeforeOnLine(std::size_t k) const {
    const Location at = Place(k);
    const Location before = k == 0 ? previousEnd_ : Place(k - 1);
    return before.file == at.file && before.line == at.line;
  }

  /// FETCH name [SET(...)] [TITLE(...)] [, name ...]: each name is fetched.
  void ReadFetch(std::size_t i) {
    bool nameExpected = true;
    for (std::size_t k = i + 1; k < End();) {
      if (IsSymbol(k, "(")) {
        k = AfterGroup(k);
        continue;
      }
      if (IsSymbol(k, ",")) {
        nameExpected = true;
      } else if (nameExpected && IsName(k)) {
        AddCall(Tok(k).text, CallKind::kFetch, false, Place(k));
        nameExpected = false;
      }
      ++k;
    }
  }

  /// EXEC CICS LINK|XCTL ... PROGRAM(...) ..., EXEC SQL CALL name and
  /// EXEC SQL INCLUDE member; any other EXEC statement holds no call.
  void ReadExec(std::size_t i) {
    if (IsName(i + 1, "CICS")) {
      const bool link = IsName(i + 2, "LINK");
      if (!link && !IsName(i + 2, "XCTL")) return;
      const std::size_t program = FindOption(i + 3, "PROGRAM");
      if (program != End()) {
        ReadProgramName(program + 1, link ? CallKind::kCicsLink : CallKind::kCicsXctl);
      }
    } else if (IsName(i + 1, "SQL")) {
      if (IsName(i + 2, "CALL")) ReadSqlCall(i + 3);
      if (IsName(i + 2, "INCLUDE")) ReadSqlInclude(i + 3);
    }
  }

  /// The option NAME(...) at depth 0 from k on; End() when there is none.
  std::size_t FindOption(std::size_t k, const char* name) const {
    for (std::size_t at = FindAtDepthZero(k, name); at != End();
         at = FindAtDepthZero(at + 1, name)) {
      if (IsSymbol(at + 1, "(") && Tok(at).kind == TokenKind::kName) return at;
    }
    return End();
  }

  /// PROGRAM('NAME') names the program (trailing blanks left out);
  /// PROGRAM(VARIABLE) is dynamic, under the variable's name.
  void ReadProgramName(std::size_t group, CallKind kind) {
    const std::size_t k = group + 1;
    const bool literal = k < End() && Tok(k).kind == TokenKind::kString && IsSymbol(k + 1, ")");
    if (literal) {
      AddCall(WithoutTrailingBlanks(Tok(k).text), kind, false, ContentPlace(k));
    } else if (IsName(k)) {
      AddCall(QualifiedName(k), kind, true, Place(k));
    }
  }

  /// CALL procedure, CALL schema.procedure, CALL "procedure" or CALL
  /// :variable (dynamic).
  void ReadSqlCall(std::size_t k) {
    if (IsSymbol(k, ":") && IsName(k + 1)) {
      AddCall(QualifiedName(k + 1), CallKind::kSqlCall, true, Place(k + 1));
    } else if (IsName(k)) {
      AddCall(QualifiedName(k), CallKind::kSqlCall, false, Place(k));
    } else if (k < End() && Tok(k).kind == TokenKind::kString) {
      AddCall(Tok(k).text, CallKind::kSqlCall, false, ContentPlace(k));
    }
  }

  void ReadSqlInclude(std::size_t k) {
    if (IsName(k) || (k < End() && Tok(k).kind == TokenKind::kString)) {
      feed_.Include({{std::string(Tok(k).text), IncludeKind::kSqlInclude, ContentPlace(k)}});
    }
  }

  /// NAME or NAME.NAME... as written.
  std::string QualifiedName(std::size_t k) const {
    std::string name(Tok(k).text);
    for (k += 1; IsSymbol(k, ".") && IsName(k + 1); k += 2) {
      name += '.';
      name += Tok(k + 1).text;
    }
    return name;
  }

  void AddCall(std::string_view name, CallKind kind, bool dynamicForm, Location at) {
    const std::optional<std::uint32_t> block = InnermostBlock();
    bool settled = kind != CallKind::kFunction;
    if (!settled && block) {
      // Declarations mostly come before the code of their block, so most
      // references to data are settled here, and never held.
      const std::optional<Declared> what = DeclaredIn(*block, name);
      if (what && IsData(*what)) return;
      settled = what.has_value();
    }
    const std::size_t number = callsAdded_++;
    const std::uint32_t nameNumber = CalledName(name);
    if (settled) {
      NoteSettled(nameNumber, number);
    } else {
      unsettled_.push_back({calls_.size(), number});
    }
    calls_.push_back(RawCall(block, at, nameNumber, kind, dynamicForm, {}));
    dropped_.push_back(false);
  }

  /// The number of a name a call gives.
  std::uint32_t CalledName(std::string_view name) {
    const std::uint32_t number = names_.Add(name).first;
    // Every name is added here, each new one numbered next.
    if (number == notes_.size()) notes_.emplace_back();
    return number;
  }

  /// Notes that the call added as number, which gives the name, stays a call.
  void NoteSettled(std::uint32_t name, std::size_t number) {
    std::size_t& lastSettled = notes_[name].lastSettled;
    lastSettled = std::max(lastSettled, number + 1);
  }

  // --- Declarations ----------------------------------------------------------

  /// DCL item [, item ...]: each item is [level] name [dimension]
  /// attributes, or [level] (items) attributes, the attributes then holding
  /// for every item in the parentheses.
  void ReadDeclaration(std::size_t i) {
    const std::optional<std::uint32_t> block = InnermostBlock();
    if (block) DeclareItems(i + 1, End(), Attributes{}, false, *block, 0);
  }

  void DeclareItems(std::size_t begin, std::size_t end, const Attributes& factored, bool member,
                    std::uint32_t block, int depth) {
    if (depth > kMaxFactoringDepth) return;
    std::size_t item = begin;
    while (item < end) {
      std::size_t next = item;
      for (int parens = 0; next < end; ++next) {
        if (IsMark(Tok(next), '(')) ++parens;
        if (IsMark(Tok(next), ')')) --parens;
        if (parens == 0 && IsMark(Tok(next), ',')) break;
      }
      DeclareItem(item, next, factored, member, block, depth);
      item = next + 1;
    }
  }

  void DeclareItem(std::size_t k, std::size_t end, const Attributes& factored, bool member,
                   std::uint32_t block, int depth) {
    if (k < end && Tok(k).kind == TokenKind::kNumber) {
      member = IsMemberLevel(Tok(k).text);
      ++k;
    }
    if (k < end && IsMark(Tok(k), '(')) {
      const std::size_t close = CloseOf(k, end);
      Attributes attributes = AttributesOf(std::min(close + 1, end), end);
      attributes.Add(factored);
      DeclareItems(k + 1, close, attributes, member, block, depth + 1);
    } else if (k < end && Tok(k).kind == TokenKind::kName) {
      Attributes attributes = AttributesOf(k + 1, end);
      attributes.Add(factored);
      Declare(block, Tok(k).text, {Classify(attributes, member), 0, Place(k)});
    }
  }

  /// The attributes written from k to end, a leading dimension included.
  Attributes AttributesOf(std::size_t k, std::size_t end) const {
    Attributes attributes;
    if (k < end && IsMark(Tok(k), '(')) attributes.variable = true;
    int depth = 0;
    for (; k < end; ++k) {
      const Token& token = Tok(k);
      if (IsMark(token, '(')) ++depth;
      if (IsMark(token, ')')) --depth;
      if (depth != 0 || token.kind != TokenKind::kName) continue;
      const std::string_view word = token.text;
      if (word == "ENTRY") attributes.entry = true;
      if (word == "BUILTIN") attributes.builtin = true;
      if (word == "GENERIC") attributes.generic = true;
      if (MakesVariable(word)) attributes.variable = true;
    }
    return attributes;
  }

  /// A name declared twice in a block keeps its first declaration, save
  /// that a procedure of the block takes the place of any other.
  void Declare(std::uint32_t block, std::string_view name, const Declaration& declaration) {
    const auto [declared, added] = declared_[block].TryAdd(name, declaration);
    if (!added && declaration.what == Declared::kProcedure) *declared = declaration;
  }

  // --- Blocks and groups -----------------------------------------------------

  std::optional<std::uint32_t> InnermostBlock() const {
    return open_.empty() ? std::nullopt : open_.back().innermost;
  }

  static std::vector<std::string> LabelNames(const std::vector<Entry>& labels) {
    std::vector<std::string> names;
    names.reserve(labels.size());
    for (const Entry& label : labels) names.push_back(label.name);
    return names;
  }

  /// A new block within the innermost one, open until its END.
  std::uint32_t OpenBlock(BlockKind kind, const std::vector<Entry>& labels, Location keyword) {
    const auto index = static_cast<std::uint32_t>(blocks_.size());
    Block block;
    block.kind = kind;
    block.parent = InnermostBlock();
    block.at = labels.empty() ? keyword : labels.front().at;
    if (kind != BlockKind::kBegin) block.names = labels;
    blocks_.push_back(std::move(block));
    declared_.emplace_back();
    open_.push_back({index, index, LabelNames(labels), callsAdded_, {}});
    return index;
  }

  void OpenGroup(const std::vector<Entry>& labels) {
    open_.push_back({std::nullopt, InnermostBlock(), LabelNames(labels), callsAdded_, {}});
  }

  /// LABEL: [LABEL: ...] PROC [(parameters)] [options]: a procedure
  /// named by each label (one without a label is read as a BEGIN block).
  void OpenProcedure(const std::vector<Entry>& labels, std::size_t i) {
    if (labels.empty()) {
      OpenBlock(BlockKind::kBegin, labels, Place(i));
      return;
    }
    const std::uint32_t block = OpenBlock(BlockKind::kProcedure, labels, Place(i));
    blocks_[block].main = HasMainOption(i + 1);
    blocks_[block].form = ProcedureFormOf(labels, i);
    DeclareProcedureNames(block, labels);
    if (IsSymbol(i + 1, "(")) AddParameters(i + 1, open_.back().parameters);
  }

  /// How the procedure statement with its keyword at i is written; the
  /// colon before the keyword ends the last label.
  ProcedureForm ProcedureFormOf(const std::vector<Entry>& labels, std::size_t i) const {
    ProcedureForm form;
    form.keyword = Place(i);
    const auto set = [&form](bool holds, ProcedureForm::Bit bit) {
      if (holds) form.bits = static_cast<std::uint8_t>(form.bits | bit);
    };
    set(std::string_view(Tok(i).text) == "PROCEDURE", ProcedureForm::kProcedureWord);
    set(!Tok(i - 1).joined, ProcedureForm::kBlankBeforeColon);
    set(Tok(i).joined, ProcedureForm::kNoBlankAfterColon);
    set(labels.size() > 1, ProcedureForm::kSeveralLabels);
    std::size_t first = 0;
    while (!(Place(first) == labels.front().at)) ++first;
    set(CodeBeforeOnLine(first), ProcedureForm::kAfterOtherCode);
    return form;
  }

  /// LABEL: ENTRY [(parameters)]: further names of the innermost procedure.
  void ReadEntryStatement(const std::vector<Entry>& labels, std::size_t i) {
    auto unit = std::find_if(open_.rbegin(), open_.rend(), [this](const OpenUnit& u) {
      return u.block && blocks_[*u.block].kind == BlockKind::kProcedure;
    });
    if (unit == open_.rend() || labels.empty()) return;
    std::vector<Entry>& names = blocks_[*unit->block].names;
    names.insert(names.end(), labels.begin(), labels.end());
    DeclareProcedureNames(*unit->block, labels);
    if (IsSymbol(i + 1, "(")) AddParameters(i + 1, unit->parameters);
  }

  /// An internal procedure's names are declared in the block that holds
  /// it; an external one's (at the top, or directly in a package) in none.
  void DeclareProcedureNames(std::uint32_t block, const std::vector<Entry>& names) {
    const std::optional<std::uint32_t> parent = blocks_[block].parent;
    if (!parent || blocks_[*parent].kind == BlockKind::kPackage) return;
    for (const Entry& name : names) {
      Declare(*parent, name.name, {Declared::kProcedure, block, name.at});
    }
  }

  void AddParameters(std::size_t group, std::vector<std::string>& parameters) const {
    const std::size_t close = CloseOf(group);
    for (std::size_t k = group + 1; k < close; ++k) {
      if (IsName(k)) parameters.emplace_back(Tok(k).text);
    }
  }

  /// OPTIONS (... MAIN ...) among the PROC statement's options.
  bool HasMainOption(std::size_t k) const {
    const std::size_t options = FindOption(k, "OPTIONS");
    if (options == End()) return false;
    const std::size_t close = CloseOf(options + 1);
    for (std::size_t j = options + 2; j < close; ++j) {
      if (Tok(j).IsName("MAIN")) return true;
    }
    return false;
  }

  /// END [LABEL]: closes every open unit up to the one the label names, or
  /// the innermost one when there is no label or it names none open.
  void ReadEnd(std::size_t i) {
    if (open_.empty()) return;
    std::size_t target = open_.size() - 1;
    if (IsName(i + 1)) {
      const std::string_view label = Tok(i + 1).text;
      for (std::size_t k = open_.size(); k-- > 0;) {
        const std::vector<std::string>& labels = open_[k].labels;
        if (std::find(labels.begin(), labels.end(), label) != labels.end()) {
          target = k;
          break;
        }
      }
    }
    while (open_.size() > target) CloseInnermost(&statement_[i]);
  }

  /// Closes the innermost unit; a block ends at the END's line, or, when
  /// the END stands in another file, at the last line read of its own.
  void CloseInnermost(const PlacedToken* end) {
    OpenUnit unit = std::move(open_.back());
    open_.pop_back();
    if (!unit.block) return;
    Block& block = blocks_[*unit.block];
    const bool sameFile = end && end->file == block.at.file;
    block.endLine = std::max(sameFile ? end->token.line : LastLine(block.at.file), block.at.line);
    DeclaredNames& declared = declared_[*unit.block];
    DeclareParameters(declared, unit.parameters);
    SettleReferences(*unit.block, unit.firstCall);
    KeepCalledDeclarations(declared, unit.firstCall);
  }

  /// Leaves in the block just closed only the declarations of names that a
  /// call within it gives: no later call stands in it, and the others
  /// decide nothing. Dropped as each block closes, not once the file is
  /// read, the declarations of a large file are not all held at once: ten
  /// files of 70 MB read side by side held 2 million of them.
  ///
  /// A name the block declares is left unsettled by none of its calls
  /// within the block once it closes, so its calls there are those settled.
  /// The names are looked up by the declarations, not by the calls within
  /// the block, which every block around it would go over again.
  void KeepCalledDeclarations(DeclaredNames& declared, std::size_t firstCall) {
    if (declared.empty()) return;
    declared.KeepOnly([&](std::string_view name) {
      const std::uint32_t number = names_.Find(name);
      return number != NameTable::kNone && notes_[number].lastSettled > firstCall;
    });
  }

  /// Parameters are variables of their procedure, declared or not; one
  /// declared ENTRY is an entry variable.
  static void DeclareParameters(DeclaredNames& declared,
                                const std::vector<std::string>& parameters) {
    for (const std::string& name : parameters) {
      const auto [declaration, added] = declared.TryAdd(name, Declaration{});
      if (!added && declaration->what == Declared::kEntry) {
        declaration->what = Declared::kEntryVariable;
      }
    }
  }

  /// What the block declares the name as, if it does.
  std::optional<Declared> DeclaredIn(std::uint32_t block, std::string_view name) const {
    const Declaration* declaration = declared_[block].Find(name);
    if (declaration == nullptr) return std::nullopt;
    return declaration->what;
  }

  static bool IsData(Declared what) {
    return what != Declared::kProcedure && what != Declared::kEntry;
  }

  /// Settles the candidate function references within the closing block
  /// that no block inside it declared: one whose name the block declares
  /// as data (a variable, an entry variable or a built-in) is dropped, one
  /// it declares as a procedure or an entry kept. The block around it, still
  /// open, settles those it declares already, since a block's first
  /// declaration of a name stands; the others are left to its END.
  ///
  /// Only the references not yet settled are looked at, and the dropped
  /// ones leave the list of calls once they are a quarter of the calls
  /// from the first of them on, mostly at once: going over every call
  /// within the block, as each block around it closed, took time that grew
  /// with the depth of the nesting times the calls.
  void SettleReferences(std::uint32_t block, std::size_t firstCall) {
    const std::optional<std::uint32_t> parent = blocks_[block].parent;
    const auto within = std::partition_point(
        unsettled_.begin(), unsettled_.end(),
        [&](const Unsettled& reference) { return reference.number < firstCall; });
    ++closings_;
    auto kept = within;
    for (auto reference = within; reference != unsettled_.end(); ++reference) {
      const std::optional<Declared> what =
          DeclaredAround(calls_[reference->position].name, block, parent);
      if (!what) {
        *kept++ = *reference;
      } else if (!IsData(*what)) {
        NoteSettled(calls_[reference->position].name, reference->number);
      } else {
        dropped_[reference->position] = true;
        firstDropped_ = std::min(firstDropped_, reference->position);
        ++droppedCount_;
      }
    }
    unsettled_.erase(kept, unsettled_.end());
    if (droppedCount_ > 0 && droppedCount_ * 4 >= calls_.size() - firstDropped_) {
      RemoveDroppedCalls();
    }
  }

  /// What the block, else the block around it, declares the called name
  /// as, looked up once at each END for all the references of the name:
  /// nested a thousand blocks deep, a file's references looked up the same
  /// names again and again as each block closed.
  std::optional<Declared> DeclaredAround(std::uint32_t name, std::uint32_t block,
                                         std::optional<std::uint32_t> parent) {
    NameNotes& notes = notes_[name];
    if (notes.lookedUpAt != closings_) {
      notes.lookedUpAt = closings_;
      notes.declared = DeclaredIn(block, names_[name]);
      if (!notes.declared && parent) notes.declared = DeclaredIn(*parent, names_[name]);
    }
    return notes.declared;
  }

  /// Takes the dropped calls out of the list, and moves the places of the
  /// unsettled ones with the calls after them.
  void RemoveDroppedCalls() {
    std::size_t kept = firstDropped_;
    auto unsettled =
        std::partition_point(unsettled_.begin(), unsettled_.end(),
                             [&](const Unsettled& reference) { return reference.position < kept; });
    for (std::size_t k = kept; k < calls_.size(); ++k) {
      if (dropped_[k]) continue;
      if (unsettled != unsettled_.end() && unsettled->position == k) {
        unsettled->position = kept;
        ++unsettled;
      }
      if (kept != k) calls_[kept] = calls_[k];
      ++kept;
    }
    calls_.resize(kept);
    dropped_.resize(firstDropped_);
    dropped_.resize(kept, false);
    droppedCount_ = 0;
    firstDropped_ = std::numeric_limits<std::size_t>::max();
  }

  TokenFeed& feed_;
  FileScan& scan_;
  /// The scan's blocks and raw calls as they grow.
  std::vector<Block>& blocks_;
  /// By block, the names it declares.
  std::vector<DeclaredNames> declared_;
  ChunkedList<RawCall>& calls_;
  /// The tokens of the statement being read, without its ';': the first
  /// statementSize_ of statement_, which keeps the places of longer ones.
  std::vector<PlacedToken> statement_;
  std::size_t statementSize_ = 0;
  std::vector<OpenUnit> open_;
  /// Per file, the line of the last token read from it.
  std::vector<std::uint32_t> lastLine_;
  /// A candidate function reference that no block around it has declared
  /// yet: its place in FileScan::calls and the number it was added as.
  struct Unsettled {
    std::size_t position = 0;
    std::size_t number = 0;
  };
  /// In the order of the calls.
  std::vector<Unsettled> unsettled_;
  /// Per call site: whether it was dropped as a reference to data, and
  /// is still to be taken out of FileScan::calls.
  std::vector<bool> dropped_;
  std::size_t droppedCount_ = 0;
  std::size_t firstDropped_ = std::numeric_limits<std::size_t>::max();
  /// The calls added so far, those dropped since among them.
  std::size_t callsAdded_ = 0;
  /// The names called, each by its number, in the order first called.
  NameTable names_;
  /// What the reader notes of a name called.
  struct NameNotes {
    /// One past the highest number of a settled call that gives the name:
    /// its calls that stay calls, within a block when this is past the
    /// number of calls added as the block opened.
    std::size_t lastSettled = 0;
    /// The END at which DeclaredAround last looked the name up (counting
    /// them from 1), and what it found.
    std::size_t lookedUpAt = 0;
    std::optional<Declared> declared;
  };
  /// By name number.
  std::vector<NameNotes> notes_;
  std::size_t closings_ = 0;
  /// A token read ahead within a preprocessor statement.
  std::optional<PlacedToken> unread_;
  /// The ';' that ended the statement before; none at first.
  Location previousEnd_;
  /// What the clause, label or prefix read last in the statement was.
  CallLead lead_ = CallLead::kLineStart;
};

}  // namespace

std::vector<DeclaredNames> ReadStatements(TokenFeed& feed, FileScan& scan) {
  std::vector<DeclaredNames> declared;
  {
    StatementReader reader(feed, scan);
    reader.ReadAll();
    reader.KeepCalledNames();
    declared = std::move(reader).TakeDeclared();
  }
  // The calls' last piece is kept to its size: a small file's are most of its room.
  scan.calls.Growing().shrink_to_fit();
  return declared;
}

}  // namespace karvo::scan
