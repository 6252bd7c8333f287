#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scan/location.h"
#include "scan/name_table.h"
#include "scan/packed_optional.h"

namespace karvo::scan {

/// Margins of a file: the first and the last column read, counted from 1.
struct Margins {
  std::uint32_t left = 1;
  std::uint32_t right = 0;  ///< 0: to the end of every line (free format)

  bool Free() const { return left == 1 && right == 0; }
};

/// A file the scan read: one named by a path, or a member read in place.
struct FileRecord {
  /// As given on the command line, joined with the path found under a
  /// directory, with / separators.
  std::string path;
  std::uint32_t lines = 0;
  Margins margins;
};

/// Another name of a procedure: LABEL: ENTRY inside it.
struct Entry {
  std::string name;
  Location at;
};

/// How a procedure statement is written, as far as a reader of the first
/// words of a line (karvo's classic report) depends on it.
struct ProcedureForm {
  enum Bit : std::uint8_t {
    kProcedureWord = 1,      ///< PROCEDURE, not PROC
    kBlankBeforeColon = 2,   ///< LABEL : PROC
    kNoBlankAfterColon = 4,  ///< LABEL:PROC
    kSeveralLabels = 8,      ///< A: B: PROC
    /// A condition prefix or another statement stands before the first label
    /// on its line.
    kAfterOtherCode = 16,
  };
  std::uint8_t bits = 0;
  /// The keyword PROC or PROCEDURE: its case is that of the text there.
  Location keyword;

  bool Has(Bit bit) const { return (bits & bit) != 0; }
};

/// A procedure, in 96 bytes: its parent takes no flag of its own (with
/// one, 104 bytes, for each of the 166,586 procedures of a tree of 100,000
/// files).
struct Procedure {
  /// The first label: the procedure's name.
  std::string name;
  /// Its further labels, then its ENTRY statements, in the order of the text.
  std::vector<Entry> entries;
  Location at;  ///< of the first label
  std::uint32_t endLine = 0;
  /// The procedure it is nested in (its index in Graph::procedures); none
  /// for a procedure nested in no other (a BEGIN block does not count).
  OptionalIndex parent;
  /// Nested in no other block, or directly in a PACKAGE.
  bool external = false;
  bool main = false;  ///< OPTIONS(MAIN)
  ProcedureForm form;
};
static_assert(sizeof(Procedure) == 96);

enum class CallKind : std::uint8_t { kCall, kFunction, kFetch, kCicsLink, kCicsXctl, kSqlCall };

enum class Resolution : std::uint8_t {
  /// A procedure or entry declared in the calling block or one around it.
  kInternal,
  /// An external procedure or entry of any scanned file.
  kSet,
  /// None of these.
  kExternal,
  /// An entry variable, a qualified or subscripted reference, or a program
  /// name that is not a literal.
  kDynamic,
};

/// What stands before the keyword of a CALL statement on its line: the
/// nearest of the clauses, labels and prefixes read before it, or nothing.
enum class CallLead : std::uint8_t {
  kLineStart,  ///< nothing: CALL is the first code of its line
  kColumnOne,  ///< nothing, and CALL begins in column 1
  kThen,
  kElse,
  kOn,  ///< the condition of an ON statement
  kWhen,
  kOtherwise,
  kLabel,
  kPrefix,     ///< a condition prefix, (SIZE):
  kStatement,  ///< another statement ends on the line before it
};

/// How a CALL statement is written, in one byte: what stands before its
/// keyword on the line, and whether its name stands on a later line than
/// the keyword. A reader of a line's first words sees a call only where
/// CALL leads the line and the name follows on it.
class CallForm {
 public:
  CallForm() = default;
  CallForm(CallLead lead, bool nameOnLaterLine)
      : bits_(static_cast<std::uint8_t>(static_cast<std::uint8_t>(lead) |
                                        (nameOnLaterLine ? kNameOnLaterLine : 0))) {}

  CallLead Lead() const { return static_cast<CallLead>(bits_ & kLeadBits); }
  bool NameOnLaterLine() const { return (bits_ & kNameOnLaterLine) != 0; }

 private:
  static constexpr std::uint8_t kLeadBits = 0x0F;
  static constexpr std::uint8_t kNameOnLaterLine = 0x10;
  std::uint8_t bits_ = 0;
};

/// Why a call resolved external is: what the calling blocks say of the name.
enum class ExternalBasis : std::uint8_t { kNotExternal, kDeclaredEntry, kBuiltin, kUndeclared };

/// A call site, in 40 bytes for each of the millions of a large code base:
/// its fields stand in the order that leaves no room between them, the
/// optional ones take no flag of their own (with flags, 80 bytes; the ten
/// files of 70 MB peaked 20 MiB higher), and its name is held once among the
/// graph's names (a string of its own took 32 bytes more).
struct CallSite {
  /// The procedure the call stands in (innermost); none outside every one.
  OptionalIndex caller;
  /// The procedure called, for internal and set calls.
  OptionalIndex target;
  /// Where the target's name is declared: the label, or the ENTRY statement.
  OptionalLocation targetAt;
  /// The called name's first character (inside the quotes of a literal).
  Location at;
  CallKind kind = CallKind::kCall;
  Resolution resolution = Resolution::kExternal;
  ExternalBasis basis = ExternalBasis::kNotExternal;
  /// For a CALL statement: how it is written.
  CallForm form;
  /// The number of its name in Graph::callNames (Graph::NameOf gives it).
  std::uint32_t name = 0;
};
static_assert(sizeof(CallSite) == 40);

enum class IncludeKind : std::uint8_t { kInclude, kXInclude, kSqlInclude, kLibrarian };

struct Include {
  Location at;  ///< of the member's name
  std::string member;
  IncludeKind kind = IncludeKind::kInclude;
  /// The member's file, where it was found and read.
  std::optional<std::uint32_t> file;
};

enum class Level : std::uint8_t { kWarning, kNote };

/// The rule a finding is of; rules.h names them and gives their stable ids.
enum class RuleId : std::uint8_t;

struct Finding {
  /// The rule, held as its number rather than its id's text: 80 bytes a
  /// finding, not 112, and no heap block for the ids of more than 15
  /// characters, over the million findings of a large code base.
  RuleId rule{};
  Level level = Level::kNote;
  Location at;
  std::string message;
  /// What the finding is about, the called or declared name (or the
  /// member), for an identity that does not change when lines move.
  std::string subject;
};

/// The call graph of a scan. Every list is in file, line and column order;
/// files are in byte order of their paths.
struct Graph {
  std::vector<FileRecord> files;
  std::vector<Procedure> procedures;
  std::vector<CallSite> calls;
  std::vector<Include> includes;
  std::vector<Finding> findings;
  /// The names of the call sites, each called name once as resolution gives
  /// them: as it resolves, upper case; A.B for a qualified reference; a
  /// literal's text.
  NameList callNames;

  std::string_view NameOf(const CallSite& call) const { return callNames[call.name]; }
};

const char* KindName(CallKind kind);  ///< "call", "function", "fetch", "cics-link", ...
const char* ResolutionName(Resolution resolution);  ///< "internal", "set", "external", "dynamic"
const char* BasisName(ExternalBasis basis);         ///< null, "entry", "builtin", "undeclared"
const char* IncludeKindName(IncludeKind kind);      ///< "include", "xinclude", "sql", "librarian"
const char* LevelName(Level level);                 ///< "warning", "note"

}  // namespace karvo::scan
