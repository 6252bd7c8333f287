/*
 * Turns the graph's enumerators into fixed lower-case words, string literals that last as long as
 * the program, so a caller frees nothing.
 */
#include "scan/graph.h"

namespace karvo::scan {

const char* KindName(CallKind kind) {
  switch (kind) {
    case CallKind::kCall:
      return "call";
    case CallKind::kFunction:
      return "function";
    case CallKind::kFetch:
      return "fetch";
    case CallKind::kCicsLink:
      return "cics-link";
    case CallKind::kCicsXctl:
      return "cics-xctl";
    case CallKind::kSqlCall:
      return "sql-call";
  }
  // Reached only by a value that is no enumerator, which gets the word of CallSite's default kind.
  // As the switch has no default label, a compiler can warn when a new enumerator lacks its case.
  return "call";
}

const char* ResolutionName(Resolution resolution) {
  switch (resolution) {
    case Resolution::kInternal:
      return "internal";
    case Resolution::kSet:
      return "set";
    case Resolution::kExternal:
      return "external";
    case Resolution::kDynamic:
      return "dynamic";
  }
  return "external";
}

const char* BasisName(ExternalBasis basis) {
  switch (basis) {
    case ExternalBasis::kNotExternal:
      // A null pointer, not an empty string: test for it before building a std::string from the
      // result.
      return nullptr;
    case ExternalBasis::kDeclaredEntry:
      return "entry";
    case ExternalBasis::kBuiltin:
      return "builtin";
    case ExternalBasis::kUndeclared:
      return "undeclared";
  }
  return nullptr;
}

const char* IncludeKindName(IncludeKind kind) {
  switch (kind) {
    case IncludeKind::kInclude:
      return "include";
    case IncludeKind::kXInclude:
      return "xinclude";
    case IncludeKind::kSqlInclude:
      return "sql";
    case IncludeKind::kLibrarian:
      return "librarian";
  }
  return "include";
}

// With no switch here, a level added to the enum would read "note" without a compiler warning.
const char* LevelName(Level level) { return level == Level::kWarning ? "warning" : "note"; }

}  // namespace karvo::scan
