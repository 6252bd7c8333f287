/*
 * Holds the fixed table of scan rules and answers lookups in it. The table is a compile-time
 * constant, so the functions share no changing state and can be called in any order. One lookup
 * goes from the enum value to the entry by position, the other from the textual id to the enum
 * value by a linear search. Findings are built through the first, so their level comes from the
 * table and not from the caller.
 */
#include "scan/rules.h"

#include <utility>

namespace karvo::scan {

namespace {

// An entry's position must equal the numeric value of its RuleId: RuleOf indexes by that value,
// and the SARIF writer gives it as ruleIndex into the rules it lists in this order. So kCallCycle,
// value 3, has to be the fourth entry. A new rule needs its enumerator, its entry at the same
// position and a higher kRuleCount; with too few entries the array still compiles, and its tail
// holds default rules without texts. The id is hashed into the SARIF fingerprints, so renaming one
// changes the identity of its findings.
constexpr std::array<Rule, kRuleCount> kRules = {{
    {RuleId::kExternalCall, "external-call", Level::kNote,
     "A call of a name that no scanned file defines.",
     "The called name is neither a procedure around the call nor an external procedure or entry "
     "of any scanned file: it is declared ENTRY, is a built-in, or is not declared at all. The "
     "call "
     "leaves the scanned code, to a library, another program or the run-time.",
     "Nothing is wrong if the name lives outside the scanned code. Scan the files that define it "
     "to follow the call, or disable this rule where external calls are expected."},
    {RuleId::kDynamicCall, "dynamic-call", Level::kNote,
     "A call whose target is chosen at run time.",
     "The call goes through an entry variable or a parameter, a qualified or subscripted "
     "reference, or a program name held in a variable, so the scan cannot tell what it calls.",
     "Check by reading the code what the call may reach; the call graph has no edge for it."},
    {RuleId::kUnusedProcedure, "unused-procedure", Level::kNote,
     "A procedure that no scanned code calls.",
     "No call of the scanned files reaches the procedure, by its name or one of its entries, other "
     "than calls from the procedure itself. Internal procedures are always checked; external ones "
     "only when some call of the scan reaches an external procedure of the scanned files, and "
     "never a procedure with OPTIONS(MAIN).",
     "Remove the procedure if nothing outside the scanned files calls it, or scan the files that "
     "call it."},
    {RuleId::kCallCycle, "call-cycle", Level::kNote,
     "A procedure on a cycle of calls through other procedures.",
     "The procedure calls, directly or through others, a procedure that calls it back; the "
     "message spells out one such cycle, from the procedure back to it. A procedure that calls "
     "only itself is not on a cycle.",
     "Make sure the recursion ends, and that each procedure on the cycle is RECURSIVE where the "
     "compiler requires it."},
    {RuleId::kDuplicateExternal, "duplicate-external", Level::kWarning,
     "An external name declared more than once.",
     "Two external procedures or entries of the scanned files have the same name. Calls of the "
     "name resolve to the first declaration, in byte order of the paths and then of the text; the "
     "finding stands at each later one.",
     "Rename one of them, or leave one of the files out of the scan; only one of them can be "
     "linked into a program."},
    {RuleId::kIncludeNotFound, "include-not-found", Level::kNote,
     "An included member that was not found.",
     "The member of an %INCLUDE, %XINCLUDE, EXEC SQL INCLUDE, -INC or ++INCLUDE was found neither "
     "in the including file's directory nor in any include directory, under its name or with any "
     "of the include extensions. The scan goes on without it, so calls in it are missing.",
     "Add the member's directory with -I, or its extension with --inc-ext."},
    {RuleId::kIncludeCycle, "include-cycle", Level::kWarning,
     "A member that includes itself, directly or through others.",
     "The member is already being read where this include stands, so reading it again would never "
     "end; it is not read again here.",
     "Remove the include that closes the cycle."},
    {RuleId::kUnterminated, "unterminated", Level::kWarning,
     "A comment or string left open at the end of a file.",
     "A comment or a string literal begins here and is not closed before the end of the file. "
     "Nothing after it is code, so the scan of the file stops at it.",
     "Close the comment with */ or the string with its quote."},
    {RuleId::kNotText, "not-text", Level::kWarning, "A file that is not text.",
     "The file holds a NUL byte, so it is not PL/I source; it is skipped.",
     "Leave the file out of the scan, or narrow --ext."},
    {RuleId::kIncludeLimit, "include-limit", Level::kWarning,
     "An include not read: the file has read as many members in place as a file may.",
     "A member is read in place at every include that names it, so members that include each "
     "other again and again multiply the text of a file without end. A file reads at most 1,000 "
     "members in place; this include and the later ones of the file are not read.",
     "Include a member that other members include too with %XINCLUDE, which reads it once."},
}};

}  // namespace

// The table has static storage, so the reference and the string views in it stay valid for the
// whole run.
const std::array<Rule, kRuleCount>& AllRules() { return kRules; }

// Picks the entry by position and does not compare its rule field, so a misplaced entry would come
// back unnoticed. at() throws std::out_of_range for a value cast from outside the table, such as
// 10.
const Rule& RuleOf(RuleId rule) { return kRules.at(static_cast<std::size_t>(rule)); }

std::optional<RuleId> FindRule(std::string_view id) {
  for (const Rule& rule : kRules) {
    // Whole ids are compared, byte for byte: "external" does not match "external-call". The first
    // match wins, so ids have to be distinct.
    if (rule.id == id) return rule.rule;
  }
  return std::nullopt;
}

// The strings are taken by value and moved in, so a caller passing temporaries pays for no copy.
// The SARIF fingerprint hashes the subject but not the message: rewording a message keeps a
// finding's identity, changing its subject does not.
Finding MakeFinding(RuleId rule, Location at, std::string message, std::string subject) {
  const Rule& described = RuleOf(rule);
  Finding finding;
  finding.rule = rule;
  finding.level = described.level;
  finding.at = at;
  finding.message = std::move(message);
  finding.subject = std::move(subject);
  return finding;
}

}  // namespace karvo::scan
