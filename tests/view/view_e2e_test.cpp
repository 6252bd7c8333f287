// karvo-view on the reports the built KARVO writes, in every format, with
// the programs that read those formats where they are installed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "program_run_posix.h"

namespace karvo::testing {
namespace {

const std::string kUsage =
    "usage: karvo-view [--format=html|dot|json|quickfix] [-o FILE] REPORT.XRF\n";

std::string ReadExample(const std::string& name) {
  std::ifstream file(std::string(KARVO_EXAMPLES) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The program's path as the shell would find it, or empty.
std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream directories(path != nullptr ? path : "");
  for (std::string directory; std::getline(directories, directory, ':');) {
    directory.append("/").append(program);
    if (access(directory.c_str(), X_OK) == 0) return directory;
  }
  return "";
}

class ViewOfPayroll : public ::testing::Test {
 protected:
  void SetUp() override {
    directory.Write("PAYMAIN.PL1", ReadExample("PAYMAIN.PL1"));
    directory.Write("PAYSUB.PL1", ReadExample("PAYSUB.PL1"));
  }

  // KARVO's report of the examples, with or without TAG rows.
  void WriteReport(bool tagRows) {
    std::vector<std::string> arguments = {"PAY*.PL1"};
    if (tagRows) arguments.emplace_back("/T");
    ASSERT_EQ(RunKarvoOnOneDay(directory.Path(), arguments, &date).exitStatus, 0);
  }

  ProgramResult View(const std::vector<std::string>& arguments,
                     const ChildSettings& settings = {}) {
    std::vector<std::string> command = {KARVO_VIEW_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    errors.clear();
    return RunProgram(directory.Path(), command, settings, &errors);
  }

  ScopedTempDir directory;
  std::string date;
  std::string errors;
};

TEST_F(ViewOfPayroll, JsonGivesTheCountsAndFirstLines) {
  WriteReport(true);
  const ProgramResult result = View({"--format=json", "PAY.XRF"});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(errors, "");
  const nlohmann::json json = nlohmann::json::parse(result.output);
  EXPECT_EQ(json["report"], "PAY.XRF");
  EXPECT_EQ(json["date"],
            "20" + date.substr(0, 2) + "-" + date.substr(2, 2) + "-" + date.substr(4));
  EXPECT_EQ(json["columns"], nlohmann::json::parse(R"([{"name": "PAYCALC", "complete": true},
                                                       {"name": "PRTLINE", "complete": true}])"));
  EXPECT_EQ(json["sources"], nlohmann::json::parse(R"([
    {"stem": "PAYMAIN", "file": "PAYMAIN.PL1", "fileComplete": true, "calls": [
      {"column": 1, "name": "PAYCALC", "count": 1, "tenOrMore": false, "firstLine": 12},
      {"column": 2, "name": "PRTLINE", "count": 2, "tenOrMore": false, "firstLine": 30}]},
    {"stem": "PAYSUB", "file": "PAYSUB.PL1", "fileComplete": true, "calls": [
      {"column": 2, "name": "PRTLINE", "count": 10, "tenOrMore": true, "firstLine": 8}]}])"));
}

TEST_F(ViewOfPayroll, QuickfixListsTheFirstCallsAndNeedsTagRows) {
  WriteReport(true);
  const ProgramResult jumps = View({"--format", "quickfix", "PAY.XRF"});
  EXPECT_EQ(jumps.output,
            "PAYMAIN.PL1:12: calls PAYCALC (1 time)\n"
            "PAYMAIN.PL1:30: calls PRTLINE (2 times)\n"
            "PAYSUB.PL1:8: calls PRTLINE (10 or more times)\n");
  EXPECT_EQ(jumps.exitStatus, 0);

  WriteReport(false);
  const ProgramResult refused = View({"--format=quickfix", "PAY.XRF"});
  EXPECT_EQ(refused.output, "");
  EXPECT_EQ(errors,
            "karvo-view: PAY.XRF: the report has no TAG rows, so no lines to jump to (run karvo "
            "with /T)\n");
  EXPECT_EQ(refused.exitStatus, 2);
}

TEST_F(ViewOfPayroll, GraphvizDrawsTheGraphWithoutWarnings) {
  const std::string dot = FindOnPath("dot");
  if (dot.empty()) GTEST_SKIP() << "Graphviz's dot is not installed";
  WriteReport(true);
  ASSERT_EQ(View({"--format=dot", "-o", "calls.dot", "PAY.XRF"}).exitStatus, 0);
  std::string warnings;
  const ProgramResult svg = RunProgram(directory.Path(), {dot, "-Tsvg", "calls.dot"}, &warnings);
  EXPECT_EQ(svg.exitStatus, 0);
  EXPECT_EQ(warnings, "");
  EXPECT_NE(svg.output.find(">PRTLINE</text>"), std::string::npos);
  EXPECT_NE(svg.output.find(">10+</text>"), std::string::npos);

  // Quotes, a backslash, markup and a name cut inside a UTF-8 sequence.
  directory.Write("ODD.XRF",
                  "ODD.XRF,20261222,001,003\r\n,A\"B\\N,<&>,X\xC3\x84\xC3\x84\xC3\x84\xC3\r\n"
                  "ODD     ,1,2,*\r\n");
  ASSERT_EQ(View({"--format=dot", "-o", "odd.dot", "ODD.XRF"}).exitStatus, 0);
  const ProgramResult odd = RunProgram(directory.Path(), {dot, "-Tsvg", "odd.dot"}, &warnings);
  EXPECT_EQ(odd.exitStatus, 0);
  EXPECT_EQ(warnings, "");
  EXPECT_NE(odd.output.find(">A&quot;B\\N</text>"), std::string::npos) << odd.output;
  EXPECT_NE(odd.output.find(">&lt;&amp;&gt;</text>"), std::string::npos);
}

// Chromium without a display, in a profile of its own; its sandbox does not
// run for root.
class PageInChromium : public ViewOfPayroll {
 protected:
  void SetUp() override {
    ViewOfPayroll::SetUp();
    chromium = FindOnPath("chromium");
  }

  std::string DumpDom(const std::string& page) {
    std::vector<std::string> command = {chromium,
                                        "--headless",
                                        "--disable-gpu",
                                        "--disable-quic",
                                        "--no-first-run",
                                        "--disable-background-networking",
                                        "--disable-component-update",
                                        "--disable-sync",
                                        "--user-data-dir=" + (profile.Path() / "profile").string()};
    if (geteuid() == 0) command.emplace_back("--no-sandbox");
    command.emplace_back("--dump-dom");
    command.emplace_back("file://" + (directory.Path() / page).string());
    std::string ignored;
    return RunProgram(directory.Path(), command, &ignored).output;
  }

  std::string chromium;
  ScopedTempDir profile;
};

TEST_F(PageInChromium, ShowsRowsAndTotalsAndSortsByAClickedName) {
  if (chromium.empty()) GTEST_SKIP() << "chromium is not installed";
  WriteReport(true);
  ASSERT_EQ(View({"-o", "page.html", "PAY.XRF"}).exitStatus, 0);
  const std::string page = directory.Read("page.html");
  const std::string shown = DumpDom("page.html");
  const std::size_t main = shown.find(">PAYMAIN.PL1</th>");
  const std::size_t sub = shown.find(">PAYSUB.PL1</th>");
  ASSERT_NE(main, std::string::npos);
  ASSERT_NE(sub, std::string::npos);
  EXPECT_LT(main, sub);
  EXPECT_NE(shown.find("title=\"PAYMAIN.PL1 line 12\">1</td>"), std::string::npos);
  EXPECT_NE(shown.find("data-n=\"3\">3</td>"), std::string::npos);     // PAYMAIN's row
  EXPECT_NE(shown.find("data-n=\"12\">12+</td>"), std::string::npos);  // PRTLINE's column
  EXPECT_NE(shown.find("<p id=\"tools\">"), std::string::npos);        // the script ran

  // The page's own script sorts the rows by PRTLINE, most calls first.
  std::string clicked = page;
  clicked.insert(clicked.rfind("</body>"),
                 "<script>document.querySelector('thead th[data-c=\"2\"]').click();</script>\n");
  directory.Write("clicked.html", clicked);
  const std::string sorted = DumpDom("clicked.html");
  const std::size_t sortedMain = sorted.find(">PAYMAIN.PL1</th>");
  const std::size_t sortedSub = sorted.find(">PAYSUB.PL1</th>");
  ASSERT_NE(sortedMain, std::string::npos);
  EXPECT_LT(sortedSub, sortedMain);
  EXPECT_NE(sorted.find("aria-sort=\"descending\""), std::string::npos);
}

TEST_F(ViewOfPayroll, OutputFileIsReplacedOnlyByACompleteRendering) {
  WriteReport(true);
  const std::string page = View({"PAY.XRF"}).output;
  ASSERT_EQ(View({"--output=page.html", "PAY.XRF"}).exitStatus, 0);
  EXPECT_EQ(directory.Read("page.html"), page);

  directory.Write("BROKEN.XRF", "PAY.XRF,20261222,001,002\r\n,PAYCALC\r\n");
  directory.Write("old.json", "old");
  const ProgramResult failed = View({"--format=json", "-o", "old.json", "BROKEN.XRF"});
  EXPECT_EQ(failed.exitStatus, 2);
  EXPECT_EQ(errors,
            "karvo-view: BROKEN.XRF:2: the column header names 1 column, the summary line "
            "gives 2\n");
  EXPECT_EQ(directory.Read("old.json"), "old");
  EXPECT_EQ(View({"-o", "new.json", "--format=json", "BROKEN.XRF"}).exitStatus, 2);
  EXPECT_EQ(View({"-o", "missing/page.html", "PAY.XRF"}).exitStatus, 2);
  EXPECT_EQ(errors, "karvo-view: missing/page.html: No such file or directory\n");
  EXPECT_EQ(View({"-o", "PAY.XRF", "PAY.XRF"}).exitStatus, 2);
  EXPECT_EQ(errors, "karvo-view: PAY.XRF: -o names the report itself\n");
  EXPECT_EQ(directory.List(), (std::vector<std::string>{"BROKEN.XRF", "PAY.XRF", "PAYMAIN.PL1",
                                                        "PAYSUB.PL1", "old.json", "page.html"}));
}

// Past a file-size limit the new file cannot be written: the run says so and
// ends with 2 (SIGXFSZ does not end it), and leaves the directory as it was.
TEST_F(ViewOfPayroll, AFileSizeLimitLeavesTheOutputFileAsItWas) {
  WriteReport(true);
  ChildSettings limited;
  limited.fileSize = 1024;
  ASSERT_GT(View({"PAY.XRF"}).output.size(), *limited.fileSize);
  directory.Write("page.html", "old");
  const ProgramResult result = View({"-o", "page.html", "PAY.XRF"}, limited);
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(errors, "karvo-view: page.html: File too large\n");
  EXPECT_EQ(directory.Read("page.html"), "old");
  EXPECT_EQ(directory.List(),
            (std::vector<std::string>{"PAY.XRF", "PAYMAIN.PL1", "PAYSUB.PL1", "page.html"}));
}

// A closed standard output is one that cannot be written, also where the
// program has put the null device in its place; -o needs none.
TEST_F(ViewOfPayroll, AClosedStandardOutputIsAWriteErrorWithoutOutputFile) {
  WriteReport(true);
  const std::string json = View({"--format=json", "PAY.XRF"}).output;
  ChildSettings closed;
  closed.closeStandardOutput = true;
  const std::vector<std::vector<std::string>> toStandardOutput = {
      {"--format=json", "PAY.XRF"}, {"--help"}, {"--version"}};
  for (const std::vector<std::string>& arguments : toStandardOutput) {
    EXPECT_EQ(View(arguments, closed).exitStatus, 2) << arguments[0];
    EXPECT_EQ(errors, "karvo-view: standard output: write error\n") << arguments[0];
  }
  EXPECT_EQ(View({"--format=json", "-o", "out.json", "PAY.XRF"}, closed).exitStatus, 0);
  EXPECT_EQ(errors, "");
  EXPECT_EQ(directory.Read("out.json"), json);
  EXPECT_EQ(directory.List(),
            (std::vector<std::string>{"PAY.XRF", "PAYMAIN.PL1", "PAYSUB.PL1", "out.json"}));
}

TEST_F(ViewOfPayroll, UsageErrorsAndMissingFilesEndWithStatus2) {
  struct Case {
    std::vector<std::string> arguments;
    std::string errors;
  };
  const Case cases[] = {
      {{}, "karvo-view: no report named\n" + kUsage},
      {{"A.XRF", "B.XRF"}, "karvo-view: one report at a time\n" + kUsage},
      {{"--format=pdf", "PAY.XRF"}, "karvo-view: unknown format 'pdf'\n" + kUsage},
      {{"--colour", "PAY.XRF"}, "karvo-view: unknown option --colour\n" + kUsage},
      {{"-x", "PAY.XRF"}, "karvo-view: unknown option -x\n" + kUsage},
      {{"PAY.XRF", "-o"}, "karvo-view: -o needs an argument\n" + kUsage},
      {{"NOPE.XRF"}, "karvo-view: NOPE.XRF: No such file or directory\n"},
      {{"."}, "karvo-view: .: Is a directory\n"},
  };
  for (const Case& usage : cases) {
    const ProgramResult result = View(usage.arguments);
    EXPECT_EQ(errors, usage.errors);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.exitStatus, 2);
  }
  EXPECT_EQ(View({"--version"}).output, "karvo-view 1.00\n");
  const ProgramResult help = View({"--help"});
  EXPECT_EQ(help.output.substr(0, kUsage.size()), kUsage);
  EXPECT_EQ(help.exitStatus, 0);
}

}  // namespace
}  // namespace karvo::testing
