// karvo-scan as built, asked who calls a name and what a name reaches, and
// comparing two saved graphs: whole outputs, byte for byte, and the exit
// status.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "program_run.h"
#include "scan_program.h"

namespace karvo::testing {
namespace {

// MAIN calls its internal CALC, which calls itself, and REPORT of the other
// file; REPORT, entered at SUMMARY too, calls PRINT_LINE, which no file
// defines, and MAIN again: a cycle.
constexpr const char* kMain =
    " main: proc options(main);\n"
    "   call calc(1);\n"
    "   call report;\n"
    " calc: proc(n);\n"
    "   dcl n fixed bin;\n"
    "   if n > 0 then call calc(n - 1);\n"
    "   call report;\n"
    " end calc;\n"
    " end main;\n";
constexpr const char* kReport =
    " report: proc;\n"
    "   call print_line;\n"
    "   return;\n"
    " summary: entry;\n"
    "   call print_line;\n"
    "   call main;\n"
    " end report;\n";

class ScanQuestions : public ::testing::Test {
 protected:
  void SetUp() override {
    directory.Write("payroll/main.pli", kMain);
    directory.Write("payroll/report.pli", kReport);
  }

  // Runs in the temporary directory, which is why the outputs name files as payroll/main.pli. Each
  // run clears errors first, so a test has to check errors before it scans again.
  ProgramResult Scan(const std::vector<std::string>& arguments) {
    return RunScan(directory.Path(), arguments, &errors);
  }

  ScopedTempDir directory;
  std::string errors;
};

// The calls come in order of file and position, not of distance. In the first case the calls of
// PRINT_LINE are at 1 and those of REPORT at 2; CALC calls REPORT, so each call of CALC, its own
// included, is at 3. The names asked for match in either case of letters: Calc finds CALC.
TEST_F(ScanQuestions, CallersAndCalleesAreTheCallsReachedWithTheirDistance) {
  const struct {
    std::vector<std::string> arguments;
    const char* output;
  } cases[] = {
      // REPORT calls MAIN at 3: MAIN reaches PRINT_LINE through its call of
      // REPORT, at 2.
      {{"--callers", "print_line", "payroll"},
       "payroll/main.pli:2:9: MAIN calls CALC (distance 3)\n"
       "payroll/main.pli:3:9: MAIN calls REPORT (distance 2)\n"
       "payroll/main.pli:6:23: CALC calls CALC (distance 3)\n"
       "payroll/main.pli:7:9: CALC calls REPORT (distance 2)\n"
       "payroll/report.pli:2:9: REPORT calls PRINT_LINE (distance 1)\n"
       "payroll/report.pli:5:9: REPORT calls PRINT_LINE (distance 1)\n"
       "payroll/report.pli:6:9: REPORT calls MAIN (distance 3)\n"},
      {{"--callees=Calc", "--depth=1", "payroll"},
       "payroll/main.pli:6:23: CALC calls CALC (distance 1)\n"
       "payroll/main.pli:7:9: CALC calls REPORT (distance 1)\n"},
      // Each call once, at the shorter of its distances.
      {{"--callees=CALC", "--callers=MAIN", "--depth=1", "payroll"},
       "payroll/main.pli:6:23: CALC calls CALC (distance 1)\n"
       "payroll/main.pli:7:9: CALC calls REPORT (distance 1)\n"
       "payroll/report.pli:6:9: REPORT calls MAIN (distance 1)\n"},
      // An entry stands for its procedure, every call of it included.
      {{"--callees=summary", "--depth=1", "payroll"},
       "payroll/report.pli:2:9: REPORT calls PRINT_LINE (distance 1)\n"
       "payroll/report.pli:5:9: REPORT calls PRINT_LINE (distance 1)\n"
       "payroll/report.pli:6:9: REPORT calls MAIN (distance 1)\n"},
      // A name only called has callers but no callees.
      {{"--callees=PRINT_LINE", "payroll"}, ""},
  };
  for (const auto& c : cases) {
    const ProgramResult result = Scan(c.arguments);
    // Text expected on standard output or standard error goes through OnConsole; text read back
    // from a file written with -o is compared as it stands.
    EXPECT_EQ(result.output, OnConsole(c.output)) << c.arguments[0];
    EXPECT_EQ(errors, "");
    EXPECT_EQ(result.exitStatus, 0);
  }
}

// One unknown name does not stop the run: the calls of CALC still go to the file, the message goes
// to standard error, and the status is 1 although an answer was written.
TEST_F(ScanQuestions, ANameThatTheGraphDoesNotHaveIsToldAndTheRestAnswered) {
  const ProgramResult result =
      Scan({"--callers=nothing", "--callees=calc", "--depth=1", "-o", "calls.txt", "payroll"});
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(directory.Read("calls.txt"),
            "payroll/main.pli:6:23: CALC calls CALC (distance 1)\n"
            "payroll/main.pli:7:9: CALC calls REPORT (distance 1)\n");
  EXPECT_EQ(errors, OnConsole("karvo-scan: nothing: no procedure or call of that name\n"));
  EXPECT_EQ(result.exitStatus, 1);
}

TEST_F(ScanQuestions, TheOtherFormatsWriteTheGraphCutToWhatIsReached) {
  const ProgramResult quickfix = Scan({"--format=quickfix", "--callees=calc", "payroll"});
  EXPECT_EQ(quickfix.output, OnConsole("payroll/main.pli:2:9: CALC (call, internal)\n"
                                       "payroll/main.pli:3:9: REPORT (call, set)\n"
                                       "payroll/main.pli:6:23: CALC (call, internal)\n"
                                       "payroll/main.pli:7:9: REPORT (call, set)\n"
                                       "payroll/report.pli:2:9: PRINT_LINE (call, external)\n"
                                       "payroll/report.pli:5:9: PRINT_LINE (call, external)\n"
                                       "payroll/report.pli:6:9: MAIN (call, set)\n"));
  // CALC and what it calls: MAIN, around CALC, is not reached, so CALC
  // stands nested in none, and only the findings at what is kept remain.
  const ProgramResult json =
      Scan({"--format=json", "--callees=calc", "--depth=1", "--fail-on=note", "payroll"});
  // The findings that outlive the cut are enough for --fail-on=note to end the run with 1; the
  // JSON is written all the same.
  EXPECT_EQ(json.exitStatus, 1);
  const nlohmann::json graph = nlohmann::json::parse(json.output);
  EXPECT_EQ(graph["files"].size(), 2U);
  // The sizes are asserted, not just expected, because indexing a const json array past its end is
  // undefined.
  ASSERT_EQ(graph["procedures"].size(), 2U);
  EXPECT_EQ(graph["procedures"][0]["name"], "CALC");
  EXPECT_EQ(graph["procedures"][0]["parent"], nullptr);
  EXPECT_EQ(graph["procedures"][1]["name"], "REPORT");
  ASSERT_EQ(graph["calls"].size(), 2U);
  // Caller and target are indexes into "procedures": 0 is CALC and 1 is REPORT, so the first call
  // is CALC calling itself and the second is CALC calling REPORT.
  EXPECT_EQ(graph["calls"][0]["caller"], 0);
  EXPECT_EQ(graph["calls"][0]["target"], 0);
  EXPECT_EQ(graph["calls"][1]["target"], 1);
  ASSERT_EQ(graph["findings"].size(), 2U);
  // The message still names MAIN, which is no longer among the procedures: the cycle is told as it
  // runs in the whole graph, not in the part kept.
  EXPECT_EQ(graph["findings"][0]["message"],
            "CALC is on a cycle of calls: CALC calls REPORT calls MAIN calls CALC");
  EXPECT_EQ(graph["findings"][1]["line"], 1);
}

TEST_F(ScanQuestions, DiffTellsWhatChangedBetweenTwoSavedGraphs) {
  // The first graph has to be saved before the sources are rewritten below. Both saves are
  // asserted, since every comparison after them reads these files.
  ASSERT_EQ(Scan({"--format=json", "-o", "old.json", "payroll"}).exitStatus, 0);
  // CALC no longer calls itself, REPORT calls PRINT_LINE once more, and
  // MAIN has a new internal procedure.
  directory.Write("payroll/main.pli",
                  " main: proc options(main);\n"
                  "   call calc(1);\n"
                  "   call report;\n"
                  " calc: proc(n);\n"
                  "   dcl n fixed bin;\n"
                  "   call report;\n"
                  " end calc;\n"
                  " tidy: proc;\n"
                  "   call print_line;\n"
                  " end tidy;\n"
                  " end main;\n");
  directory.Write("payroll/report.pli", std::string(kReport).insert(14, "   call print_line;\n"));
  ASSERT_EQ(Scan({"--format=json", "-o", "new.json", "payroll"}).exitStatus, 0);

  const ProgramResult lines = Scan({"--diff", "old.json", "new.json"});
  EXPECT_EQ(lines.output, OnConsole("- payroll/main.pli: MAIN/CALC calls CALC (1)\n"
                                    "+ payroll/main.pli: procedure MAIN/TIDY\n"
                                    "+ payroll/main.pli: MAIN/TIDY calls PRINT_LINE (1)\n"
                                    "~ payroll/report.pli: REPORT calls PRINT_LINE (2 -> 3)\n"));
  EXPECT_EQ(lines.exitStatus, 1);
  const ProgramResult json =
      Scan({"--diff", "--format=json", "-o", "diff.json", "old.json", "new.json"});
  // Differences end the run with 1 in either format; the comparison of a graph with itself further
  // down ends with 0.
  EXPECT_EQ(json.exitStatus, 1);
  // A call missing from one graph has the count 0 on that side, so "old" and "new" are numbers in
  // every entry of "calls".
  EXPECT_EQ(directory.Read("diff.json"), R"({
  "procedures": [
    {
      "change": "added",
      "file": "payroll/main.pli",
      "procedure": "MAIN/TIDY"
    }
  ],
  "calls": [
    {
      "change": "removed",
      "file": "payroll/main.pli",
      "caller": "MAIN/CALC",
      "name": "CALC",
      "old": 1,
      "new": 0
    },
    {
      "change": "added",
      "file": "payroll/main.pli",
      "caller": "MAIN/TIDY",
      "name": "PRINT_LINE",
      "old": 0,
      "new": 1
    },
    {
      "change": "changed",
      "file": "payroll/report.pli",
      "caller": "REPORT",
      "name": "PRINT_LINE",
      "old": 2,
      "new": 3
    }
  ]
}
)");

  const ProgramResult same = Scan({"--diff", "new.json", "new.json"});
  EXPECT_EQ(same.output, "");
  EXPECT_EQ(same.exitStatus, 0);
  EXPECT_EQ(errors, "");
}

TEST_F(ScanQuestions, DiffFailsOnAGraphItCannotReadOrWouldOverwrite) {
  directory.Write("view.json", "{\"report\": \"PAY.XRF\"}\n");
  directory.Write("cut.json", "{\"procedures\": [\n");
  const ProgramResult unreadable = Scan({"--diff", "view.json", "missing.json"});
  EXPECT_EQ(unreadable.output, "");
  // Both graphs are read and reported on even when the first one fails. Status 2 keeps a failure
  // apart from the 1 that stands for differences.
  EXPECT_EQ(errors,
            OnConsole("karvo-scan: view.json: not a graph of karvo-scan: no \"procedures\" list\n"
                      "karvo-scan: missing.json: No such file or directory\n"));
  EXPECT_EQ(unreadable.exitStatus, 2);
  const ProgramResult cut = Scan({"--diff", "cut.json", "view.json"});
  EXPECT_EQ(
      errors,
      OnConsole("karvo-scan: cut.json: not JSON: syntax error at line 2, column 1\n"
                "karvo-scan: view.json: not a graph of karvo-scan: no \"procedures\" list\n"));
  EXPECT_EQ(cut.exitStatus, 2);
  ASSERT_EQ(Scan({"--format=json", "-o", "graph.json", "payroll"}).exitStatus, 0);
  // Kept to show that the refused -o left the graph as it was. The file is named as both graphs,
  // yet the message comes once.
  const std::string saved = directory.Read("graph.json");
  const ProgramResult over = Scan({"--diff", "-o", "graph.json", "graph.json", "graph.json"});
  EXPECT_EQ(errors, OnConsole("karvo-scan: graph.json: -o names a graph of the comparison\n"));
  EXPECT_EQ(over.exitStatus, 2);
  EXPECT_EQ(directory.Read("graph.json"), saved);
}

}  // namespace
}  // namespace karvo::testing
