/*
 * Checks how ResolveGraph turns the scans of single files into one call graph. ScanOf builds a
 * scan by hand, block by block, and its Done runs FinishScan, so a test hands over what
 * ResolveGraph takes after a reading. The graph is then mostly turned into lines of text, one for
 * each call site, finding or procedure, and compared with the lines expected. File and block
 * numbers given out by a ScanOf count within that scan alone, while the graph numbers its files
 * anew in path order. A block or member must therefore be added before a call, name or finding can
 * refer to it.
 */
#include "scan/resolver.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scan/rules.h"

namespace karvo::scan {
namespace {

// The expected lines spell this column out as ":10", so a change here has to be made in them too.
// AddInclude writes its own 10 and does not follow this constant.
constexpr std::uint32_t kCallColumn = 10;

/// The FileScan of one file as the statement reader would give it, built a
/// line at a time. Every name stands at column 1 of its line, every call at
/// kCallColumn.
class ScanOf {
 public:
  // The scan's own file is always file 0, which the default file arguments of Proc and Call rely
  // on. Its 100 lines differ from the 50 of a member, so a test can tell which of two records of
  // one path was kept.
  explicit ScanOf(std::string path) { scan_.files.push_back(FileRecord{std::move(path), 100, {}}); }

  /// A member read in place; its file index.
  std::uint32_t Member(std::string path) {
    // The index returned is that of this scan only; after merging, the same member may have
    // another. In the merge test lib/m.inc is file 1 of its scan and file 2 of the graph.
    scan_.files.push_back(FileRecord{std::move(path), 50, {}});
    return static_cast<std::uint32_t>(scan_.files.size() - 1);
  }

  /// A procedure named at the line, nested in the block `in` (which then
  /// declares its name), in the file.
  std::uint32_t Proc(const std::string& name, std::uint32_t line,
                     std::optional<std::uint32_t> in = std::nullopt, std::uint32_t file = 0) {
    // The block must exist before it is named, since DeclareName reads its parent. A procedure
    // with no holder is declared in no block, so a call can find it only through the external
    // names of the set.
    const std::uint32_t block = Open(BlockKind::kProcedure, line, in, file);
    scan_.blocks.Growing()[block].names.push_back(Entry{name, Location{file, line, 1}});
    DeclareName(block, name, Location{file, line, 1});
    return block;
  }

  /// A BEGIN block or a package at the line.
  std::uint32_t AddBlock(BlockKind kind, std::uint32_t line,
                         std::optional<std::uint32_t> in = std::nullopt) {
    // These blocks get no name and stand in file 0. They matter as parents: a procedure directly
    // in a package is still external, one in a BEGIN block is not.
    return Open(kind, line, in, 0);
  }

  /// Another name of the procedure: a further label or an ENTRY, at the line.
  ScanOf& AddEntry(std::uint32_t procedure, const std::string& name, std::uint32_t line) {
    const Location at{scan_.blocks.Growing()[procedure].at.file, line, 1};
    scan_.blocks.Growing()[procedure].names.push_back(Entry{name, at});
    DeclareName(procedure, name, at);
    return *this;
  }

  // A main procedure is started from outside the code, so it gets no unused-procedure note even
  // when no call reaches it.
  ScanOf& Main(std::uint32_t procedure) {
    scan_.blocks.Growing()[procedure].main = true;
    return *this;
  }

  // For names that are not procedures: the block index stored is a fixed 0, which for a kProcedure
  // would point at the first block. Proc declares procedures with their true index. The
  // declaration is assigned after TryAdd, so it is set whether or not the name was there before.
  ScanOf& Declare(std::uint32_t block, const std::string& name, Declared what) {
    *declared_[block].TryAdd(name, {}).first = Declaration{what, 0, {}};
    return *this;
  }

  // No block means a call outside every procedure. The block may also be a BEGIN block, and the
  // graph then gives the procedure around it as the caller. The file is given apart from the
  // block, because a call can stand in a member while its block began in the including file.
  ScanOf& Call(std::optional<std::uint32_t> block, const std::string& name, std::uint32_t line,
               CallKind kind = CallKind::kCall, bool dynamicForm = false, std::uint32_t file = 0) {
    // Names are kept in a list of their own and the raw call holds just an index, so the name has
    // to be added first.
    const std::uint32_t index = scan_.callNames.Growing().Add(name);
    scan_.calls.Growing().push_back(
        RawCall{block, Location{file, line, kCallColumn}, index, kind, dynamicForm, {}});
    return *this;
  }

  // Only a candidate: a name followed by parentheses may as well be an array or a built-in. It
  // becomes a call site when it resolves to a procedure or a declared ENTRY, and is dropped
  // otherwise.
  ScanOf& Function(std::optional<std::uint32_t> block, const std::string& name,
                   std::uint32_t line) {
    return Call(block, name, line, CallKind::kFunction);
  }

  // Stands for a finding made while reading. Its file index is that of this scan, and the graph
  // has to renumber it along with the calls.
  ScanOf& AddFinding(Finding finding) {
    scan_.findings.push_back(std::move(finding));
    return *this;
  }

  // The statement stands in the scan's own file. The last argument is the index Member returned,
  // or nothing when the member was not read.
  ScanOf& AddInclude(std::string member, std::uint32_t line, std::optional<std::uint32_t> file) {
    scan_.includes.push_back(
        Include{Location{0, line, 10}, std::move(member), IncludeKind::kInclude, file});
    return *this;
  }

  /// The scan, its calls decided and packed as a file's reading ends.
  FileScan Done() const {
    // Works on a copy, so the builder stays as it was and could go on. The declarations are handed
    // over beside the scan because they are no part of it: what a name means in its block has to
    // be settled here.
    FileScan scan = scan_;
    FinishScan(scan, declared_);
    return scan;
  }

 private:
  std::uint32_t Open(BlockKind kind, std::uint32_t line, std::optional<std::uint32_t> in,
                     std::uint32_t file) {
    Block block;
    block.kind = kind;
    block.parent = in;
    block.at = Location{file, line, 1};
    block.endLine = line + 1;
    scan_.blocks.Growing().push_back(std::move(block));
    declared_.emplace_back();
    return static_cast<std::uint32_t>(scan_.blocks.Growing().size() - 1);
  }

  /// The block holding the procedure declares its names.
  void DeclareName(std::uint32_t procedure, const std::string& name, Location at) {
    // The name belongs to the block around the procedure, not to the procedure itself; that is how
    // siblings see each other. A top-level procedure has no such block and nothing is declared.
    const auto holder = scan_.blocks.Growing()[procedure].parent;
    if (holder) {
      *declared_[*holder].TryAdd(name, {}).first = Declaration{Declared::kProcedure, procedure, at};
    }
  }

  // Block parents, call blocks and file numbers are all indexes into the lists of this one scan,
  // so an index from another ScanOf must not be used with it.
  FileScan scan_;
  /// By block, the names it declares.
  std::vector<DeclaredNames> declared_;
};

// Uses the checked at(), so a file index left unrenumbered and out of range throws and fails the
// test instead of reading past the list.
std::string At(const Graph& graph, const Location& at) {
  return graph.files.at(at.file).path + ":" + std::to_string(at.line) + ":" +
         std::to_string(at.column);
}

/// Each call site as a line: where, caller, name, kind, resolution and the
/// target's place or the basis of an external call.
std::vector<std::string> CallLines(const Graph& graph) {
  // Keeps the order of graph.calls, so comparing the lines also checks that the call sites are
  // sorted, whatever order the test added them in.
  std::vector<std::string> lines;
  for (const CallSite& call : graph.calls) {
    std::string line = At(graph, call.at) + " ";
    line += call.caller ? graph.procedures.at(*call.caller).name : "-";
    line += " calls " + std::string(graph.NameOf(call)) + " (" + KindName(call.kind) + ", " +
            ResolutionName(call.resolution);
    if (call.target) {
      EXPECT_TRUE(call.targetAt);
      line += ", " + graph.procedures.at(*call.target).name + " at " + At(graph, *call.targetAt);
    }
    // A null basis adds nothing, which is how internal, set and dynamic calls end without one.
    if (const char* basis = BasisName(call.basis)) line += std::string(", ") + basis;
    lines.push_back(line + ")");
  }
  return lines;
}

/// Each finding as a line: where, rule and subject.
std::vector<std::string> FindingLines(const Graph& graph) {
  // Leaves the message out, so that the tests of when a finding is made do not hang on its
  // wording; the wording has a test of its own.
  std::vector<std::string> lines;
  for (const Finding& finding : graph.findings) {
    lines.push_back(At(graph, finding.at) + " " + LevelName(finding.level) + " " +
                    std::string(RuleOf(finding.rule).id) + " " + finding.subject);
  }
  return lines;
}

/// Each procedure as a line: where, name, entries, parent and kind.
std::vector<std::string> ProcedureLines(const Graph& graph) {
  // The entries are the further names only, without the procedure's own. The parent is the nearest
  // procedure around it, so one nested in a BEGIN block of MAINP prints "in MAINP".
  std::vector<std::string> lines;
  for (const Procedure& procedure : graph.procedures) {
    std::string line = At(graph, procedure.at) + " " + procedure.name;
    for (const Entry& entry : procedure.entries) line += " +" + entry.name;
    if (procedure.parent) line += " in " + graph.procedures.at(*procedure.parent).name;
    if (procedure.external) line += " external";
    if (procedure.main) line += " main";
    lines.push_back(line);
  }
  return lines;
}

// The scans come from a function, so each case builds its own only when it runs, and they can be
// given away to ResolveGraph.
struct GraphCase {
  const char* what;
  std::function<std::vector<FileScan>()> scans;
  std::vector<std::string> expected;
};

// Passes the scans as temporaries and so goes through the overload that owns them, on one thread
// and with findings made. The function given picks which part of the graph is compared.
void ExpectLines(const std::vector<GraphCase>& cases,
                 std::vector<std::string> (*lines)(const Graph&)) {
  for (const GraphCase& c : cases) {
    // All cases share one EXPECT_EQ, so the trace is what tells which of them failed.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(lines(ResolveGraph(c.scans())), c.expected);
  }
}

// The search goes from the call's block outwards and the first block declaring the name decides. A
// procedure makes the call internal and a variable makes it dynamic. An ENTRY, or no declaration
// at all, leaves it to the external names of the set, and what is not there either is external.
TEST(ResolveGraph, ResolvesEachCallByTheInnermostDeclarationThenTheSet) {
  ExpectLines(
      {
          {"a procedure nested in the caller is internal",
           [] {
             ScanOf a("a.pli");
             const auto p = a.Proc("P", 1);
             a.Proc("Q", 5, p);
             a.Call(p, "Q", 2);
             return std::vector{a.Done()};
           },
           {"a.pli:2:10 P calls Q (call, internal, Q at a.pli:5:1)"}},
          {"a sibling and a call in a BEGIN block are internal; the caller is the procedure",
           [] {
             ScanOf a("a.pli");
             const auto p = a.Proc("P", 1);
             const auto q = a.Proc("Q", 2, p);
             const auto r = a.Proc("R", 5, p);
             const auto begin = a.AddBlock(BlockKind::kBegin, 6, r);
             a.Call(begin, "Q", 7).Call(q, "R", 3);
             return std::vector{a.Done()};
           },
           {"a.pli:3:10 Q calls R (call, internal, R at a.pli:5:1)",
            "a.pli:7:10 R calls Q (call, internal, Q at a.pli:2:1)"}},
          {"an external procedure or entry of another file, or of its own, is in the set",
           [] {
             ScanOf a("a.pli");
             const auto p = a.Proc("P", 1);
             a.Proc("P2", 9);
             // P2 is in the same file but at top level, where no block declares it, so the call is
             // resolved as set and not as internal.
             a.Call(p, "Q", 2).Call(p, "QE", 3).Call(p, "P2", 4);
             ScanOf b("b.pli");
             b.AddEntry(b.Proc("Q", 1), "QE", 4);
             return std::vector{a.Done(), b.Done()};
           },
           {"a.pli:2:10 P calls Q (call, set, Q at b.pli:1:1)",
            "a.pli:3:10 P calls QE (call, set, Q at b.pli:4:1)",
            "a.pli:4:10 P calls P2 (call, set, P2 at a.pli:9:1)"}},
          {"a name defined nowhere is external, with what the blocks declare it as",
           [] {
             ScanOf a("a.pli");
             const auto p = a.Proc("P", 1);
             const auto inner = a.Proc("INNER", 5, p);
             // Declared in P but called from INNER, so the basis is found only by going on to the
             // parent block.
             a.Declare(p, "LIB", Declared::kEntry).Declare(p, "PLIDUMP", Declared::kBuiltin);
             a.Call(inner, "LIB", 6).Call(inner, "PLIDUMP", 7).Call(inner, "NOWHERE", 8);
             return std::vector{a.Done()};
           },
           {"a.pli:6:10 INNER calls LIB (call, external, entry)",
            "a.pli:7:10 INNER calls PLIDUMP (call, external, builtin)",
            "a.pli:8:10 INNER calls NOWHERE (call, external, undeclared)"}},
          {"a declared ENTRY that the set defines is in the set",
           [] {
             ScanOf a("a.pli");
             const auto p = a.Proc("P", 1);
             a.Declare(p, "Q", Declared::kEntry).Call(p, "Q", 2);
             ScanOf b("b.pli");
             b.Proc("Q", 1);
             return std::vector{a.Done(), b.Done()};
           },
           {"a.pli:2:10 P calls Q (call, set, Q at b.pli:1:1)"}},
          {"entry variables, other variables and dynamic forms are dynamic, even over the set",
           [] {
             ScanOf a("a.pli");
             const auto p = a.Proc("P", 1);
             a.Declare(p, "EV", Declared::kEntryVariable).Declare(p, "PARM", Declared::kVariable);
             a.Call(p, "EV", 2).Call(p, "PARM", 3).Call(p, "A.B", 4, CallKind::kCall, true);
             // Q is declared nowhere and b.pli defines it, so without the dynamic form this call
             // would be in the set. The procedure EV in b.pli does the same for the entry variable
             // of that name.
             a.Call(p, "Q", 5, CallKind::kCall, true);
             ScanOf b("b.pli");
             b.Proc("EV", 1);
             b.Proc("Q", 2);
             return std::vector{a.Done(), b.Done()};
           },
           {"a.pli:2:10 P calls EV (call, dynamic)", "a.pli:3:10 P calls PARM (call, dynamic)",
            "a.pli:4:10 P calls A.B (call, dynamic)", "a.pli:5:10 P calls Q (call, dynamic)"}},
          {"an internal procedure shadows an external one of the same name",
           [] {
             ScanOf a("a.pli");
             const auto p = a.Proc("P", 1);
             a.Proc("X", 5, p);
             a.Call(p, "X", 2);
             ScanOf b("b.pli");
             b.Proc("X", 1);
             return std::vector{a.Done(), b.Done()};
           },
           {"a.pli:2:10 P calls X (call, internal, X at a.pli:5:1)"}},
          {"an inner declaration shadows a procedure of an outer block, and not the other way",
           [] {
             ScanOf a("a.pli");
             const auto p = a.Proc("P", 1);
             a.Proc("X", 20, p);
             a.Proc("Y", 21, p);
             const auto q = a.Proc("Q", 2, p);
             a.Declare(q, "X", Declared::kVariable).Declare(q, "Y", Declared::kEntry);
             a.Call(q, "X", 3).Call(q, "Y", 4);
             const auto r = a.Proc("R", 10, p);
             a.Proc("Z", 12, r);
             // The other way round: R itself declares Z as a procedure, so the variable Z of the
             // outer P is never looked at.
             a.Declare(p, "Z", Declared::kVariable).Call(r, "Z", 11);
             return std::vector{a.Done()};
           },
           {"a.pli:3:10 Q calls X (call, dynamic)", "a.pli:4:10 Q calls Y (call, external, entry)",
            "a.pli:11:10 R calls Z (call, internal, Z at a.pli:12:1)"}},
          {"a call outside every procedure has no caller and sees no procedure's declarations",
           [] {
             ScanOf a("a.pli");
             const auto p = a.Proc("P", 1);
             a.Proc("Q", 2, p);
             // With no block to begin from, only the set is searched. P is external and found
             // there; Q is nested in P and is not.
             a.Call(std::nullopt, "Q", 9).Call(std::nullopt, "P", 10);
             return std::vector{a.Done()};
           },
           {"a.pli:9:10 - calls Q (call, external, undeclared)",
            "a.pli:10:10 - calls P (call, set, P at a.pli:1:1)"}},
          {"a program name of CICS or SQL reaches the set, never an internal procedure",
           [] {
             ScanOf a("a.pli");
             const auto p = a.Proc("P", 1);
             a.Proc("SUB", 8, p);
             // These commands name a program, so the blocks are passed over: SUB is nested in P,
             // and a plain CALL at the same place would be internal.
             a.Call(p, "SUB", 2, CallKind::kCicsLink).Call(p, "PROG", 3, CallKind::kCicsXctl);
             a.Call(p, "WSPROG", 4, CallKind::kCicsLink, true).Call(p, "SP", 5, CallKind::kSqlCall);
             a.Call(p, "PROG", 6, CallKind::kFetch);
             ScanOf b("b.pli");
             b.Proc("PROG", 1);
             return std::vector{a.Done(), b.Done()};
           },
           {"a.pli:2:10 P calls SUB (cics-link, external, undeclared)",
            "a.pli:3:10 P calls PROG (cics-xctl, set, PROG at b.pli:1:1)",
            "a.pli:4:10 P calls WSPROG (cics-link, dynamic)",
            "a.pli:5:10 P calls SP (sql-call, external, undeclared)",
            "a.pli:6:10 P calls PROG (fetch, set, PROG at b.pli:1:1)"}},
      },
      CallLines);
}

// A candidate is held to more than a CALL is. A CALL always gives a call site, if only a dynamic
// or undeclared one, while a candidate is dropped in those cases, since it is then most likely no
// call.
TEST(ResolveGraph, KeepsFunctionCandidatesThatNameAProcedureOrADeclaredEntry) {
  ExpectLines(
      {
          {"internal, set and declared ENTRY are kept",
           [] {
             ScanOf a("a.pli");
             const auto p = a.Proc("P", 1);
             a.Proc("F", 9, p);
             a.Declare(p, "LIBF", Declared::kEntry).Declare(p, "G", Declared::kEntry);
             a.Function(p, "F", 2).Function(p, "SETF", 3).Function(p, "LIBF", 4);
             a.Function(p, "G", 5);
             ScanOf b("b.pli");
             b.Proc("SETF", 1);
             b.Proc("G", 2);
             return std::vector{a.Done(), b.Done()};
           },
           {"a.pli:2:10 P calls F (function, internal, F at a.pli:9:1)",
            "a.pli:3:10 P calls SETF (function, set, SETF at b.pli:1:1)",
            "a.pli:4:10 P calls LIBF (function, external, entry)",
            "a.pli:5:10 P calls G (function, set, G at b.pli:2:1)"}},
          {"undeclared, variables, built-ins and dynamic forms are dropped, even over the set",
           [] {
             ScanOf a("a.pli");
             const auto p = a.Proc("P", 1);
             const auto q = a.Proc("Q", 2, p);
             a.Proc("V", 20, p);
             // V is also a procedure of P, but the variable in Q is nearer and wins, so the
             // candidate is dropped and not resolved to the outer procedure.
             a.Declare(q, "V", Declared::kVariable).Declare(p, "SETV", Declared::kVariable);
             a.Declare(p, "SUBSTR", Declared::kBuiltin).Declare(p, "EV", Declared::kEntryVariable);
             a.Function(q, "V", 3).Function(q, "SETV", 4).Function(q, "SUBSTR", 5);
             a.Function(q, "EV", 6).Function(q, "UNKNOWN", 7);
             // The same form as a CALL is kept as dynamic; as a function candidate it leaves no
             // call site.
             a.Call(q, "A.Q", 8, CallKind::kFunction, true);
             ScanOf b("b.pli");
             b.Proc("SETV", 1);
             b.Proc("SUBSTR", 2);
             b.Proc("EV", 3);
             return std::vector{a.Done(), b.Done()};
           },
           {}},
      },
      CallLines);
}

TEST(ResolveGraph, MakesProceduresWithEntriesParentsAndExternalInFileOrder) {
  ScanOf z("z.pli");
  const auto inc = z.Member("lib/a.inc");
  const auto package = z.AddBlock(BlockKind::kPackage, 1);
  const auto main = z.Proc("MAINP", 2, package);
  z.Main(main).AddEntry(main, "ALSO", 2).AddEntry(main, "ENTRY1", 30);
  const auto begin = z.AddBlock(BlockKind::kBegin, 3, main);
  z.Proc("INBEGIN", 4, begin);
  // Nested in a procedure of another file, as when the member is included inside MAINP. It sorts
  // by its own file, so it comes before its parent in the list.
  z.Proc("FROMINC", 2, main, inc);
  // INBEGIN is declared in the BEGIN block, which lies inside MAINP, so a call from MAINP itself
  // does not see it and ends as external.
  z.Call(main, "FROMINC", 5).Call(main, "INBEGIN", 6);
  const auto topBegin = z.AddBlock(BlockKind::kBegin, 40);
  z.Proc("LONE", 41, topBegin);
  z.Proc("TOP", 50);

  const Graph graph = ResolveGraph({z.Done()});
  EXPECT_EQ(ProcedureLines(graph), (std::vector<std::string>{
                                       "lib/a.inc:2:1 FROMINC in MAINP",
                                       "z.pli:2:1 MAINP +ALSO +ENTRY1 external main",
                                       "z.pli:4:1 INBEGIN in MAINP",
                                       "z.pli:41:1 LONE",
                                       "z.pli:50:1 TOP external",
                                   }));
  // File 1 is z.pli: it was file 0 in its scan, but lib/a.inc sorts before it. The places of
  // entries must be renumbered like those of the procedures.
  EXPECT_EQ(graph.procedures[1].entries[1].at, (Location{1, 30, 1}));
  EXPECT_EQ(graph.procedures[0].endLine, 3U);
  EXPECT_EQ(CallLines(graph),
            (std::vector<std::string>{
                "z.pli:5:10 MAINP calls FROMINC (call, internal, FROMINC at lib/a.inc:2:1)",
                "z.pli:6:10 MAINP calls INBEGIN (call, external, undeclared)",
            }));
}

TEST(ResolveGraph, TheFirstPathWinsAnExternalNameDeclaredTwice) {
  ScanOf a("a.pli");
  a.Call(a.Proc("P", 1), "X", 2);
  ScanOf b("b.pli");
  b.Proc("X", 3);
  b.AddEntry(b.Proc("Y", 7), "X", 8);
  ScanOf c("c.pli");
  c.AddEntry(c.Proc("W", 1), "X", 4);
  ScanOf shared("d.pli");
  // S stands at the same place of the same member in d.pli and e.pli, so it is one procedure read
  // twice and must not be reported as a duplicate.
  shared.Proc("S", 1, std::nullopt, shared.Member("s.inc"));
  ScanOf alsoShared("e.pli");
  alsoShared.Proc("S", 1, std::nullopt, alsoShared.Member("s.inc"));

  const Graph graph =
      ResolveGraph({a.Done(), b.Done(), c.Done(), shared.Done(), alsoShared.Done()});
  EXPECT_EQ(CallLines(graph),
            (std::vector<std::string>{"a.pli:2:10 P calls X (call, set, X at b.pli:3:1)"}));
  std::vector<std::string> duplicates;
  // The scans also give findings of other rules, such as notes on external procedures no call
  // reaches, so only the rule under test is picked out.
  for (const Finding& finding : graph.findings) {
    if (finding.rule == RuleId::kDuplicateExternal) {
      duplicates.push_back(At(graph, finding.at) + " " + finding.message);
    }
  }
  EXPECT_EQ(duplicates,
            (std::vector<std::string>{
                "b.pli:8:1 external name X is declared again; calls reach the one at b.pli:3",
                "c.pli:4:1 external name X is declared again; calls reach the one at b.pli:3",
            }));
}

TEST(ResolveGraph, FindsProceduresNoCodeCalls) {
  ExpectLines(
      {
          {"internal procedures always; a call from itself does not count",
           [] {
             ScanOf a("a.pli");
             const auto p = a.Proc("P", 1);
             const auto self = a.Proc("SELF", 2, p);
             a.Proc("NEVER", 4, p);
             a.Proc("USED", 6, p);
             const auto byEntry = a.Proc("BYENTRY", 8, p);
             a.AddEntry(byEntry, "BYE", 9);
             // A call of the entry BYE counts for BYENTRY, which holds it. The call of SELF comes
             // from SELF itself and counts for nothing. P is external and is left out, because no
             // call here reaches the set.
             a.Call(self, "SELF", 3).Call(p, "USED", 7).Call(p, "BYE", 10);
             return std::vector{a.Done()};
           },
           {"a.pli:2:1 note unused-procedure SELF", "a.pli:4:1 note unused-procedure NEVER"}},
          {"external ones only once some call reaches the set, and never a MAIN one",
           [] {
             ScanOf a("a.pli");
             // Block 0 is M, the first block opened in this scan. Its call of B is the one that
             // reaches the set and so lets LONELY be reported.
             a.Main(a.Proc("M", 1)).Call(0, "B", 2);
             ScanOf b("b.pli");
             b.Proc("B", 1);
             b.Proc("LONELY", 5);
             b.Main(b.Proc("OTHERMAIN", 9));
             return std::vector{a.Done(), b.Done()};
           },
           {"b.pli:5:1 note unused-procedure LONELY"}},
          {"no call reaches the set: separate programs, none unused",
           [] {
             ScanOf a("a.pli");
             // LIB is defined in no file, so this call does not reach the set, and neither A nor B
             // is noted although nothing calls them.
             a.Call(a.Proc("A", 1), "LIB", 2);
             ScanOf b("b.pli");
             b.Proc("B", 1);
             return std::vector{a.Done(), b.Done()};
           },
           {"a.pli:2:10 note external-call LIB"}},
      },
      FindingLines);
}

TEST(ResolveGraph, NotesEachProcedureOnACycleWithTheCycleSpeltOut) {
  // Picks out the one rule, since a procedure called by itself alone, as B in the third case, can
  // get an unused-procedure note as well.
  const auto cycleMessages = [](const Graph& graph) {
    std::vector<std::string> messages;
    for (const Finding& finding : graph.findings) {
      if (finding.rule == RuleId::kCallCycle) {
        messages.push_back(At(graph, finding.at) + " " + finding.subject + ": " + finding.message);
      }
    }
    return messages;
  };
  /// External procedures named by the letters, one a line, each calling the
  /// procedures of its string in calls.
  const auto chain = [](const std::vector<std::pair<std::string, std::string>>& calls) {
    ScanOf a("a.pli");
    std::uint32_t line = 1;
    for (const auto& [caller, callees] : calls) {
      const auto block = a.Proc(caller, line++);
      for (const char callee : callees) a.Call(block, std::string(1, callee), line++);
    }
    return std::vector{a.Done()};
  };
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> calls;
    std::vector<std::string> expected;
  } cases[] = {
      {"two",
       {{"A", "B"}, {"B", "A"}},
       {"a.pli:1:1 A: A is on a cycle of calls: A calls B calls A",
        "a.pli:3:1 B: B is on a cycle of calls: B calls A calls B"}},
      {"three, with a procedure off the cycle",
       {{"A", "B"}, {"B", "C"}, {"C", "AD"}, {"D", ""}},
       {"a.pli:1:1 A: A is on a cycle of calls: A calls B calls C calls A",
        "a.pli:3:1 B: B is on a cycle of calls: B calls C calls A calls B",
        "a.pli:5:1 C: C is on a cycle of calls: C calls A calls B calls C"}},
      {"a procedure calling only itself", {{"A", "A"}, {"B", "BA"}}, {}},
      {"two cycles sharing a procedure, each spelt the shortest way",
       {{"A", "BC"}, {"B", "A"}, {"C", "DA"}, {"D", "C"}},
       {"a.pli:1:1 A: A is on a cycle of calls: A calls B calls A",
        "a.pli:4:1 B: B is on a cycle of calls: B calls A calls B",
        "a.pli:6:1 C: C is on a cycle of calls: C calls A calls C",
        "a.pli:9:1 D: D is on a cycle of calls: D calls C calls D"}},
      {"a cycle calling into another",
       {{"A", "BD"}, {"B", "A"}, {"C", "D"}, {"D", "C"}},
       {"a.pli:1:1 A: A is on a cycle of calls: A calls B calls A",
        "a.pli:4:1 B: B is on a cycle of calls: B calls A calls B",
        "a.pli:6:1 C: C is on a cycle of calls: C calls D calls C",
        "a.pli:8:1 D: D is on a cycle of calls: D calls C calls D"}},
  };
  // Each procedure on a cycle gets its own note, spelt from itself. Where two ways are equally
  // short the order of the calls does not decide: C calls D before A, yet its note reads "C calls
  // A calls C".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(cycleMessages(ResolveGraph(chain(c.calls))), c.expected);
  }
}

TEST(ResolveGraph, WritesEachFindingOfTheGraphInPlainWordsNamingItsSubject) {
  ScanOf a("a.pli");
  const auto p = a.Proc("P", 1);
  a.Proc("UNUSED", 2, p);
  a.Declare(p, "LIB", Declared::kEntry).Declare(p, "PLIDUMP", Declared::kBuiltin);
  a.Declare(p, "EV", Declared::kEntryVariable);
  // One call for each wording: a declared ENTRY, a built-in, a name declared nowhere and an entry
  // variable. None reaches the set, so the external P adds no unused note.
  a.Call(p, "LIB", 3).Call(p, "PLIDUMP", 4).Call(p, "NOWHERE", 5).Call(p, "EV", 6);

  const Graph graph = ResolveGraph({a.Done()});
  std::vector<std::pair<std::string, std::string>> findings;
  for (const Finding& finding : graph.findings) {
    findings.emplace_back(finding.subject, At(graph, finding.at) + " " + LevelName(finding.level) +
                                               ": " + finding.message + " [" +
                                               std::string(RuleOf(finding.rule).id) + "]");
  }
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"UNUSED",
       "a.pli:2:1 note: procedure UNUSED is not called by any scanned code [unused-procedure]"},
      {"LIB",
       "a.pli:3:10 note: LIB is declared ENTRY but defined in no scanned file [external-call]"},
      {"PLIDUMP",
       "a.pli:4:10 note: PLIDUMP is a built-in, defined in no scanned file [external-call]"},
      {"NOWHERE", "a.pli:5:10 note: NOWHERE is defined in no scanned file [external-call]"},
      {"EV", "a.pli:6:10 note: the target of EV is chosen at run time [dynamic-call]"},
  };
  EXPECT_EQ(findings, expected);
}

TEST(ResolveGraph, LeftOutFindingsLeaveTheRestOfTheGraphAsItIs) {
  // Builds the scans anew on each call, because both graphs below take theirs over.
  const auto scans = [] {
    ScanOf a("a.pli");
    const auto p = a.Proc("P", 1);
    const auto q = a.Proc("Q", 2, p);
    a.Proc("UNUSED", 3, p);
    a.Call(q, "P", 4).Call(p, "Q", 5).Call(p, "LIB", 6);
    a.AddFinding(Finding{RuleId::kIncludeNotFound, Level::kNote, Location{0, 7, 10}, "m", "M"});
    ScanOf b("b.pli");
    b.Proc("P", 1);
    return std::vector{a.Done(), b.Done()};
  };
  const Graph made = ResolveGraph(scans());
  const Graph leftOut = ResolveGraph(scans(), 1, GraphFindings::kLeftOut);
  // Read, two unused (UNUSED, and b's P, which no call reaches), two on the
  // cycle, the external call, and P declared twice.
  EXPECT_EQ(FindingLines(made).size(), 7U);
  // The finding made while reading is left out too, not just those of the graph.
  EXPECT_TRUE(leftOut.findings.empty());
  EXPECT_EQ(CallLines(leftOut), CallLines(made));
  EXPECT_EQ(ProcedureLines(leftOut), ProcedureLines(made));
}

// Large scans are resolved each in a part of its own, small ones in runs,
// and scans the graph owns give up their raw calls as they go: the graph is
// the same as that of scans left as they are, on one thread or several.
TEST(ResolveGraph, ScansOfEverySizeResolveAsWhenLeftAsTheyAre) {
  const auto scans = [] {
    std::vector<FileScan> list;
    // The sizes mix large scans, small ones side by side and one with no calls at all, which still
    // defines P2 and Q2 for others to call.
    const std::vector<std::uint32_t> callsOf = {20000, 3, 0, 16383, 1, 17000, 2};
    for (std::size_t f = 0; f < callsOf.size(); ++f) {
      ScanOf scan("f" + std::to_string(f) + ".pli");
      const auto p = scan.Proc("P" + std::to_string(f), 1);
      const auto q = scan.Proc("Q" + std::to_string(f), 2, p);
      for (std::uint32_t line = 3; line < 3 + callsOf[f]; ++line) {
        switch (line % 4) {
          case 0:
            scan.Call(p, "Q" + std::to_string(f), line);
            break;
          case 1:
            scan.Call(q, "P" + std::to_string((f + 1) % callsOf.size()), line);
            break;
          case 2:
            scan.Function(p, "NOPROC", line);
            break;
          default:
            scan.Function(q, "Q" + std::to_string(f), line);
        }
      }
      list.push_back(scan.Done());
    }
    return list;
  };
  const std::vector<FileScan> kept = scans();
  // Only pointers, so kept has to outlive every use of given. These runs must leave the scans
  // unchanged, as given is resolved a second time at the end.
  std::vector<const FileScan*> given;
  given.reserve(kept.size());
  for (const FileScan& scan : kept) given.push_back(&scan);
  const std::vector<std::string> expected = CallLines(ResolveGraph(given, 1));
  // Of every four raw calls, three give a call site: the candidate NOPROC
  // names no procedure.
  EXPECT_EQ(expected.size(), 40044U);
  EXPECT_EQ(CallLines(ResolveGraph(scans(), 1)), expected);
  EXPECT_EQ(CallLines(ResolveGraph(scans(), 4)), expected);
  EXPECT_EQ(CallLines(ResolveGraph(given, 4)), expected);
}

TEST(ResolveGraph, MergesFilesInByteOrderWithEachMemberOnce) {
  // Scans come in byte order of their paths, but a member sorts among them,
  // and a member that is also named for the scan is not a file of its own.
  ScanOf upper("B.pli");
  // Read inside B.pli, a.pli and as a scan of its own. The members count, and the scan of its own
  // is set aside.
  const auto m = upper.Member("lib/m.inc");
  upper.AddInclude("M", 3, m);
  const auto b = upper.Proc("B", 1);
  upper.Call(b, "FROMM", 2).Call(b, "MISSING", 4, CallKind::kCall, false, m);
  upper.AddFinding(
      Finding{RuleId::kIncludeNotFound, Level::kNote, Location{m, 5, 2}, "msg", "NOPE"});
  ScanOf lower("a.pli");
  const auto m2 = lower.Member("lib/m.inc");
  lower.AddInclude("m", 7, m2);
  lower.Call(lower.Proc("A", 1), "FROMM", 2);
  lower.AddFinding(
      Finding{RuleId::kIncludeNotFound, Level::kNote, Location{m2, 5, 2}, "msg", "NOPE"});
  ScanOf alone("lib/m.inc");
  // This FROMM goes with the scan set aside, so the calls of FROMM must reach the one in the last
  // file instead.
  alone.Proc("FROMM", 1);
  alone.AddFinding(
      Finding{RuleId::kIncludeNotFound, Level::kNote, Location{0, 5, 2}, "msg", "NOPE"});
  // Its first byte, 0xC3, sorts after every ASCII letter when bytes are compared unsigned, so this
  // path comes last; upper case B comes before lower case a.
  ScanOf national("\xC3\x84.pli");
  national.Proc("FROMM", 1);

  const Graph graph = ResolveGraph({upper.Done(), lower.Done(), alone.Done(), national.Done()});
  std::vector<std::string> paths;
  for (const FileRecord& file : graph.files) paths.push_back(file.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"B.pli", "a.pli", "lib/m.inc", "\xC3\x84.pli"}));
  // 50 is the count of a member's record; the scan of its own would have given 100.
  EXPECT_EQ(graph.files[2].lines, 50U);
  EXPECT_EQ(CallLines(graph), (std::vector<std::string>{
                                  "B.pli:2:10 B calls FROMM (call, set, FROMM at \xC3\x84.pli:1:1)",
                                  "a.pli:2:10 A calls FROMM (call, set, FROMM at \xC3\x84.pli:1:1)",
                                  "lib/m.inc:4:10 B calls MISSING (call, external, undeclared)",
                              }));
  ASSERT_EQ(graph.includes.size(), 2U);
  EXPECT_EQ(At(graph, graph.includes[0].at), "B.pli:3:10");
  // Each include pointed at file 1 of its own scan; both must now point at the one merged member.
  EXPECT_EQ(graph.includes[0].file, 2U);
  EXPECT_EQ(At(graph, graph.includes[1].at), "a.pli:7:10");
  EXPECT_EQ(graph.includes[1].file, 2U);
  std::vector<std::string> notFound;
  for (const Finding& finding : graph.findings) {
    if (finding.rule == RuleId::kIncludeNotFound) notFound.push_back(At(graph, finding.at));
  }
  // The same finding at the same place was given by three scans and is kept once.
  EXPECT_EQ(notFound, std::vector<std::string>{"lib/m.inc:5:2"});
}

TEST(ResolveGraph, AMemberReadInTwoPlacesGivesItsProceduresAndCallsOnce) {
  ScanOf a("a.pli");
  const auto m = a.Member("m.inc");
  const auto p = a.Proc("P", 1);
  // Both rounds use the same lines of the same member, as two includes of it in P would. Things
  // are taken as one by their place, so the second round adds no procedure and no call site.
  for (int place = 0; place < 2; ++place) {
    a.Proc("INM", 1, p, m);
    a.Call(p, "INM", 2, CallKind::kCall, false, m);
  }
  const Graph graph = ResolveGraph({a.Done()});
  EXPECT_EQ(ProcedureLines(graph),
            (std::vector<std::string>{"a.pli:1:1 P external", "m.inc:1:1 INM in P"}));
  EXPECT_EQ(
      CallLines(graph),
      (std::vector<std::string>{"m.inc:2:10 P calls INM (call, internal, INM at m.inc:1:1)"}));
}

// The ENTRY after the member's second reading names that reading's P: the
// one procedure P, external, carries it, and the call of it resolves to P.
TEST(ResolveGraph, AProcedureReadInTwoPlacesCarriesTheNamesOfBoth) {
  ScanOf a("a.pli");
  const auto m = a.Member("m.inc");
  a.Proc("P", 1, std::nullopt, m);
  const auto second = a.Proc("P", 1, std::nullopt, m);
  // The entry stands in m.inc, the file of its procedure, while the call below stands in a.pli,
  // the default file.
  a.AddEntry(second, "E", 7);
  a.Call(second, "E", 8);
  const Graph graph = ResolveGraph({a.Done()});
  ASSERT_EQ(graph.procedures.size(), 1U);
  ASSERT_EQ(graph.procedures[0].entries.size(), 1U);
  EXPECT_EQ(graph.procedures[0].entries[0].name, "E");
  EXPECT_EQ(CallLines(graph),
            (std::vector<std::string>{"a.pli:8:10 P calls E (call, set, P at m.inc:7:1)"}));
}

// Each file is a member of the other, so setting aside every file read as a member would lose
// both. One must stay, and its scan alone gives both A and FROMB at the same places, whichever of
// the two it is.
TEST(ResolveGraph, FilesThatIncludeEachOtherKeepOneOfThemAsAFile) {
  ScanOf a("a.pli");
  a.Proc("FROMB", 1, std::nullopt, a.Member("b.pli"));
  a.Proc("A", 1);
  ScanOf b("b.pli");
  b.Proc("FROMB", 1);
  b.Proc("A", 1, std::nullopt, b.Member("a.pli"));
  ScanOf c("c.pli");
  c.Proc("C", 1);

  const Graph graph = ResolveGraph({a.Done(), b.Done(), c.Done()});
  EXPECT_EQ(ProcedureLines(graph),
            (std::vector<std::string>{"a.pli:1:1 A external", "b.pli:1:1 FROMB external",
                                      "c.pli:1:1 C external"}));
}

}  // namespace
}  // namespace karvo::scan
