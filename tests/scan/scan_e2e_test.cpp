// karvo-scan as built, on the bundled examples and on a larger fixture of
// free and fixed format sources with an include: whole outputs, byte for byte,
// in every format, the same on one thread and on many, and the exit status.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "program_run.h"
#include "scan_program.h"

namespace karvo::testing {
namespace {

// A directory with the examples in examples/ and the fixture in bank/.
class ScanOfFixtures : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"PAYMAIN.PL1", "PAYSUB.PL1"}) {
      directory.Write(std::string("examples/") + name,
                      ReadWholeFile(std::filesystem::path(KARVO_EXAMPLES) / name));
    }
    const std::filesystem::path bank(KARVO_SCAN_FIXTURES "/bank");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(bank)) {
      if (!entry.is_regular_file()) continue;
      const std::string relative = entry.path().lexically_relative(bank).generic_string();
      directory.Write("bank/" + relative, ReadWholeFile(entry.path()));
    }
  }

  ProgramResult Scan(const std::vector<std::string>& arguments) {
    return RunScan(directory.Path(), arguments, &errors);
  }

  ScopedTempDir directory;
  std::string errors;
};

TEST_F(ScanOfFixtures, CallsOfTheExamples) {
  const ProgramResult result = Scan({"examples"});
  std::string expected =
      "examples/PAYMAIN.PL1:12:12: PAYMAIN calls PAYCALC (call, set, examples/PAYSUB.PL1:2)\n"
      "examples/PAYMAIN.PL1:30:9: PAYMAIN calls PRTLINE (call, external)\n"
      "examples/PAYMAIN.PL1:31:9: PAYMAIN calls PRTLINE (call, external)\n";
  for (int line = 8; line <= 19; ++line) {
    expected += "examples/PAYSUB.PL1:" + std::to_string(line) +
                ":9: PAYCALC calls PRTLINE (call, external)\n";
  }
  EXPECT_EQ(result.output, OnConsole(expected));
  EXPECT_EQ(errors, "");
  EXPECT_EQ(result.exitStatus, 0);
}

TEST_F(ScanOfFixtures, QuickfixAndWarningsOfTheExamples) {
  const ProgramResult quickfix = Scan({"--format=quickfix", "examples/PAYMAIN.PL1"});
  EXPECT_EQ(quickfix.output, OnConsole("examples/PAYMAIN.PL1:12:12: PAYCALC (call, external)\n"
                                       "examples/PAYMAIN.PL1:30:9: PRTLINE (call, external)\n"
                                       "examples/PAYMAIN.PL1:31:9: PRTLINE (call, external)\n"));
  const ProgramResult warnings = Scan({"--format=warnings", "--fail-on=note", "examples"});
  std::string expected;
  for (const char* place : {"PAYMAIN.PL1:30", "PAYMAIN.PL1:31"}) {
    expected += std::string("examples/") + place +
                ":9: note: PRTLINE is defined in no scanned file [external-call]\n";
  }
  for (int line = 8; line <= 19; ++line) {
    expected += "examples/PAYSUB.PL1:" + std::to_string(line) +
                ":9: note: PRTLINE is defined in no scanned file [external-call]\n";
  }
  EXPECT_EQ(warnings.output, OnConsole(expected));
  EXPECT_EQ(warnings.exitStatus, 1);
  const ProgramResult disabled =
      Scan({"--format=warnings", "--fail-on=note", "--disable=external-call", "examples"});
  EXPECT_EQ(disabled.output, "");
  EXPECT_EQ(disabled.exitStatus, 0);
  // The calls, the page and the digraph show no findings, and --fail-on
  // still reads them.
  for (const char* format : {"--format=calls", "--format=html", "--format=dot"}) {
    EXPECT_EQ(Scan({format, "--fail-on=note", "examples"}).exitStatus, 1) << format;
    EXPECT_EQ(Scan({format, "--fail-on=warning", "examples"}).exitStatus, 0) << format;
  }
}

// The fixture: a free-format source in lower case with nested procedures,
// an include found through -I, a function reference, an entry variable, a
// CICS link and a FETCH; a fixed-format one with sequence numbers, a comment
// over two lines and a CALL whose name is on the next line; a procedure in
// mixed case calling itself.
TEST_F(ScanOfFixtures, CallsOfFreeAndFixedFormat) {
  const ProgramResult result = Scan({"-I", "bank/members", "bank"});
  EXPECT_EQ(
      result.output,
      OnConsole(
          "bank/LEDGER.PL1:8:9: LEDGER calls OPEN_ACCOUNT (call, external)\n"
          "bank/LEDGER.PL1:11:15: LEDGER calls DISPLAY_LINE (call, set, bank/display.pli:1)\n"
          "bank/LEDGER.PL1:15:7: LEDGER calls POST_TOTAL (call, internal, bank/LEDGER.PL1:16)\n"
          "bank/LEDGER.PL1:18:9: POST_TOTAL calls DISPLAY_LINE (call, set, bank/display.pli:1)\n"
          "bank/accounts.pli:10:9: ACCOUNTS calls OPEN_ACCOUNT (call, external)\n"
          "bank/accounts.pli:11:45: ACCOUNTS calls WARN_OVERDRAFT "
          "(call, internal, bank/accounts.pli:18)\n"
          "bank/accounts.pli:12:14: ACCOUNTS calls POST_INTEREST "
          "(call, internal, bank/accounts.pli:23)\n"
          "bank/accounts.pli:13:27: ACCOUNTS calls CLOSE_ALL (call, internal, "
          "bank/accounts.pli:32)\n"
          "bank/accounts.pli:14:13: ACCOUNTS calls INTEREST_FOR "
          "(function, internal, bank/accounts.pli:27)\n"
          "bank/accounts.pli:15:9: ACCOUNTS calls LOG_ENTRY (call, dynamic)\n"
          "bank/accounts.pli:16:28: ACCOUNTS calls ACCTRPT (cics-link, external)\n"
          "bank/accounts.pli:20:9: WARN_OVERDRAFT calls DISPLAY_LINE "
          "(call, set, bank/display.pli:1)\n"
          "bank/accounts.pli:24:24: POST_INTEREST calls INTEREST_FOR "
          "(function, internal, bank/accounts.pli:27)\n"
          "bank/accounts.pli:33:10: CLOSE_ALL calls ACCTRPT (fetch, external)\n"
          "bank/accounts.pli:34:9: CLOSE_ALL calls ACCTRPT (call, external)\n"
          "bank/display.pli:4:27: DISPLAY_LINE calls DISPLAY_LINE "
          "(call, set, bank/display.pli:1)\n"));
  EXPECT_EQ(errors, "");
  EXPECT_EQ(result.exitStatus, 0);
}

// Its findings: the external procedure no code calls (there are calls
// resolved in the set, and it is no MAIN), and the calls that leave the set.
TEST_F(ScanOfFixtures, WarningsOfFreeAndFixedFormat) {
  const ProgramResult result =
      Scan({"--format=warnings", "--fail-on=warning", "-I", "bank/members", "bank"});
  EXPECT_EQ(
      result.output,
      OnConsole(
          "bank/LEDGER.PL1:2:2: note: procedure LEDGER is not called by any scanned code "
          "[unused-procedure]\n"
          "bank/LEDGER.PL1:8:9: note: OPEN_ACCOUNT is declared ENTRY but defined in no scanned "
          "file [external-call]\n"
          "bank/accounts.pli:10:9: note: OPEN_ACCOUNT is declared ENTRY but defined in no "
          "scanned file [external-call]\n"
          "bank/accounts.pli:15:9: note: the target of LOG_ENTRY is chosen at run time "
          "[dynamic-call]\n"
          "bank/accounts.pli:16:28: note: ACCTRPT is defined in no scanned file "
          "[external-call]\n"
          "bank/accounts.pli:33:10: note: ACCTRPT is defined in no scanned file "
          "[external-call]\n"
          "bank/accounts.pli:34:9: note: ACCTRPT is defined in no scanned file "
          "[external-call]\n"));
  EXPECT_EQ(result.exitStatus, 0);  // notes only
  // Without the member's directory, DISPLAY_LINE is no declared entry of
  // ACCOUNTS, and the member is not found.
  const ProgramResult without = Scan({"--format=warnings", "bank/accounts.pli"});
  EXPECT_NE(without.output.find("bank/accounts.pli:8:13: note: "), std::string::npos)
      << without.output;
  EXPECT_NE(without.output.find("[include-not-found]"), std::string::npos);
}

TEST_F(ScanOfFixtures, EveryFormatIsTheSameOnOneThreadAndOnMany) {
  for (const char* format : {"calls", "json", "warnings", "sarif", "quickfix"}) {
    const std::string option = std::string("--format=") + format;
    const ProgramResult one = Scan({option, "-j", "1", "-I", "bank/members", "bank", "examples"});
    const ProgramResult many = Scan({option, "-j", "15", "-I", "bank/members", "bank", "examples"});
    EXPECT_EQ(one.exitStatus, 0) << format;
    EXPECT_FALSE(one.output.empty()) << format;
    EXPECT_TRUE(one.output == many.output) << format;
  }
}

// The JSON, key by key, for one file: what the writer's own test shows for
// a graph made by hand, here for the graph the scan makes.
TEST_F(ScanOfFixtures, JsonOfTheFixedFormatSource) {
  const ProgramResult result = Scan({"--format=json", "bank/LEDGER.PL1"});
  ASSERT_EQ(result.exitStatus, 0);
  const nlohmann::json graph = nlohmann::json::parse(result.output);
  EXPECT_EQ(graph["files"], nlohmann::json::parse(R"([
      {"path": "bank/LEDGER.PL1", "lines": 20, "margins": [2, 72]}])"));
  ASSERT_EQ(graph["procedures"].size(), 2U);
  EXPECT_EQ(graph["procedures"][1]["name"], "POST_TOTAL");
  EXPECT_EQ(graph["procedures"][1]["parent"], 0);
  EXPECT_EQ(graph["procedures"][1]["line"], 16);
  EXPECT_EQ(graph["procedures"][1]["endLine"], 19);
  EXPECT_EQ(graph["procedures"][0]["external"], true);
  EXPECT_EQ(graph["procedures"][1]["external"], false);
  const nlohmann::json& post = graph["calls"][2];
  EXPECT_EQ(post["name"], "POST_TOTAL");
  EXPECT_EQ(post["caller"], 0);
  EXPECT_EQ(post["kind"], "call");
  EXPECT_EQ(post["resolution"], "internal");
  EXPECT_EQ(post["target"], 1);
  EXPECT_EQ(post["line"], 15);
  EXPECT_EQ(post["column"], 7);
  EXPECT_EQ(graph["includes"], nlohmann::json::array());
}

TEST_F(ScanOfFixtures, FilesThatCannotBeReadFailTheRunAndTheRestIsReported) {
  directory.Write("bank/BINARY.PLI", std::string("A\0B", 3));
  const ProgramResult result = Scan({"--format=warnings", "missing.pli", "bank/BINARY.PLI",
                                     "examples/PAYMAIN.PL1", "--disable=external-call"});
  EXPECT_EQ(
      result.output,
      OnConsole("bank/BINARY.PLI:1:1: warning: the file holds a NUL byte: it is not text and is "
                "skipped [not-text]\n"));
  EXPECT_EQ(errors, OnConsole("karvo-scan: missing.pli: No such file or directory\n"
                              "karvo-scan: bank/BINARY.PLI: not text\n"));
  EXPECT_EQ(result.exitStatus, 2);
}

// -o that names a file of the scan, by any path, would lose it: refused,
// the file as it was, nothing written.
TEST_F(ScanOfFixtures, OutputThatNamesAFileOfTheScanIsRefused) {
  const std::string source = directory.Read("bank/accounts.pli");
  for (const char* output : {"bank/accounts.pli", "bank/members/../accounts.pli"}) {
    const ProgramResult result = Scan({"-o", output, "examples", "bank"});
    EXPECT_EQ(errors,
              OnConsole(std::string("karvo-scan: ") + output + ": -o names a file of the scan\n"));
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(directory.Read("bank/accounts.pli"), source);
  }
  EXPECT_EQ(Scan({"-o", "calls.txt", "examples", "bank"}).exitStatus, 0);
}

// The digraph of the examples, whole, and Graphviz draws it without a word.
TEST_F(ScanOfFixtures, DotGraphOfTheExamplesClustersProceduresByFile) {
  const ProgramResult result = Scan({"--format=dot", "-o", "calls.dot", "examples"});
  EXPECT_EQ(errors, "");
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(directory.Read("calls.dot"),
            "digraph calls {\n"
            "  graph [rankdir=LR, labelloc=t, fontname=\"Helvetica\", label=\"examples: "
            "procedures by file, each call counted\"];\n"
            "  node [fontname=\"Helvetica\"];\n"
            "  edge [fontname=\"Helvetica\", fontsize=10];\n"
            "  node [shape=box];\n"
            "  subgraph \"cluster_f1\" {\n"
            "    label=\"examples/PAYMAIN.PL1\";\n"
            "    \"p1\" [label=\"PAYMAIN\"];\n"
            "  }\n"
            "  subgraph \"cluster_f2\" {\n"
            "    label=\"examples/PAYSUB.PL1\";\n"
            "    \"p2\" [label=\"PAYCALC\"];\n"
            "  }\n"
            "  subgraph \"cluster_names\" {\n"
            "    label=\"external and dynamic\";\n"
            "    node [shape=ellipse];\n"
            "    \"n2\" [label=\"PRTLINE\"];\n"
            "  }\n"
            "  \"p1\" -> \"p2\" [label=\"1\", weight=1, penwidth=1.3];\n"
            "  \"p1\" -> \"n2\" [label=\"2\", weight=2, penwidth=1.6];\n"
            "  \"p2\" -> \"n2\" [label=\"12\", weight=12, penwidth=4];\n"
            "}\n");
  if (!std::filesystem::exists("/usr/bin/dot")) GTEST_SKIP() << "Graphviz's dot is not installed";
  for (const char* paths : {"examples", "bank"}) {
    ASSERT_EQ(Scan({"--format=dot", "-I", "bank/members", "-o", "graph.dot", paths}).exitStatus, 0);
    std::string warnings;
    const ProgramResult svg =
        RunProgram(directory.Path(), {"/usr/bin/dot", "-Tsvg", "graph.dot"}, &warnings);
    EXPECT_EQ(svg.exitStatus, 0) << paths;
    EXPECT_EQ(warnings, "") << paths;
  }
}

TEST_F(ScanOfFixtures, DotGraphOfMoreThanMaxNodesIsNotWritten) {
  directory.Write("graph.dot", "old");
  const ProgramResult result =
      Scan({"--format=dot", "--max-nodes=2", "-o", "graph.dot", "examples"});
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(errors, OnConsole("karvo-scan: the graph has 3 nodes, more than --max-nodes (2): cut "
                              "it to what a name reaches with --callees NAME, or raise "
                              "--max-nodes\n"));
  EXPECT_EQ(directory.Read("graph.dot"), "old");
  EXPECT_EQ(Scan({"--format=dot", "--max-nodes=3", "examples"}).exitStatus, 0);
}

// The page holds the table and, for its script, every call site with the
// text of its line.
TEST_F(ScanOfFixtures, PageOfTheExamplesHoldsTheTableAndEveryCallSite) {
  const ProgramResult result = Scan({"--format=html", "-o", "page.html", "examples"});
  EXPECT_EQ(errors, "");
  EXPECT_EQ(result.exitStatus, 0);
  const std::string page = directory.Read("page.html");
  EXPECT_NE(page.find("<tr id=\"f2\" data-f=\"1\"><th scope=\"row\">examples/PAYSUB.PL1</th>"
                      "<td></td><td class=\"n10\">12</td><td class=\"total\">12</td></tr>"),
            std::string::npos)
      << page;
  const std::string open = "<script type=\"application/json\" id=\"call-model\">";
  const std::size_t begin = page.find(open) + open.size();
  const auto data =
      nlohmann::json::parse(page.substr(begin, page.find("</script>", begin) - begin));
  EXPECT_EQ(data["cells"][0], nlohmann::json::parse("[0, 0, 1, false, [[0, 12, 12, 0, 0]]]"));
  EXPECT_EQ(data["texts"][0], "      CALL PAYCALC(EMPLOYEES, TOTAL);");
  EXPECT_EQ(data["texts"].size(), 15U);
}

}  // namespace
}  // namespace karvo::testing
