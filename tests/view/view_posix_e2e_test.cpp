// karvo-view on POSIX systems alone: its outputs read by Graphviz's dot and
// by headless Chromium where they are installed (programs for the build
// machine, which a Windows test cannot start), and runs under a file-size
// limit or without standard output.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "program_run_posix.h"
#include "view_of_payroll.h"

namespace karvo::testing {
namespace {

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

class ViewOfPayrollPosix : public ViewOfPayroll {
 protected:
  using ViewOfPayroll::View;

  /// Runs karvo-view with the settings applied to its process.
  ProgramResult View(const std::vector<std::string>& arguments, const ChildSettings& settings) {
    errors.clear();
    return RunProgram(directory.Path(), ViewCommand(arguments), settings, &errors);
  }
};

TEST_F(ViewOfPayrollPosix, GraphvizDrawsTheGraphWithoutWarnings) {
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
class PageInChromium : public ViewOfPayrollPosix {
 protected:
  void SetUp() override {
    ViewOfPayrollPosix::SetUp();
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

TEST_F(PageInChromium, ShowsRowsAndTotalsOpensACellsCallSitesAndSortsByTotal) {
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
  EXPECT_NE(shown.find("<td class=\"n1\">1</td><td class=\"n2\">2</td><td class=\"total\">3</td>"),
            std::string::npos);                                              // PAYMAIN's row
  EXPECT_NE(shown.find("<td class=\"total\">12+</td>"), std::string::npos);  // PRTLINE's column
  EXPECT_NE(shown.find("<p id=\"tools\">"), std::string::npos);              // the script ran
  EXPECT_NE(shown.find("2 of 2 names shown"), std::string::npos);

  // A click on PAYMAIN's PAYCALC cell lists its call site, the report's first
  // line; then the rows ordered by total put PAYSUB first.
  std::string clicked = page;
  clicked.insert(clicked.rfind("</body>"),
                 "<script>document.querySelector('tbody td.n1').click();"
                 "const order = document.getElementById('order'); order.value = 'total';"
                 "order.dispatchEvent(new Event('change'));</script>\n");
  directory.Write("clicked.html", clicked);
  const std::string sorted = DumpDom("clicked.html");
  EXPECT_NE(sorted.find("<strong>PAYMAIN.PL1 calls PAYCALC 1 time</strong>"), std::string::npos)
      << sorted;
  EXPECT_NE(sorted.find("<li><code>PAYMAIN.PL1:12</code></li>"), std::string::npos);
  const std::size_t sortedMain = sorted.find(">PAYMAIN.PL1</th>");
  const std::size_t sortedSub = sorted.find(">PAYSUB.PL1</th>");
  ASSERT_NE(sortedMain, std::string::npos);
  EXPECT_LT(sortedSub, sortedMain);
}

// Past a file-size limit the new file cannot be written: the run says so and
// ends with 2 (SIGXFSZ does not end it), and leaves the directory as it was.
TEST_F(ViewOfPayrollPosix, AFileSizeLimitLeavesTheOutputFileAsItWas) {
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
TEST_F(ViewOfPayrollPosix, AClosedStandardOutputIsAWriteErrorWithoutOutputFile) {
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

}  // namespace
}  // namespace karvo::testing
