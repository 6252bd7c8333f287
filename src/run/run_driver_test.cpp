/*
 * Runs the whole program against a fake system, from the command text to the exit status, the
 * console and the files left behind. The first tests compare single runs with fixed reports and
 * closing lines. The later ones compare runs that differ only in how many sources may be read at
 * once, where the run with one source at a time is the measure for the other. A last test repeats
 * runs with a console that cannot be written.
 */
#include "run/run_driver.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fake_system.h"

namespace karvo {
namespace {

// The report name as the closing console line shows it: 32 characters.
std::string Shown(const char* reportName) { return std::string(Text<32>(reportName).View()); }

// The sizes are compared first, since the subtraction would wrap for a text shorter than the end.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// PAY-X comes first in the directory, PAY first in the report.
const std::map<std::string, std::string> kPaySources = {
    {"PAY-X.PL1", " PAYX: PROC;\n CALL PRT;\n CALL PRT;\n END PAYX;\n"},
    {"PAY.PL1",
     " PAY: PROC;\n CALL PAYX;\n CALL PRT;\n CALL LOCAL;\n LOCAL: PROC;\n END;\n END;\n"},
};

const char* const kPayReport =
    "PAY.XRF,20261222,002,002\r\n"
    ",PAYX,PRT\r\n"
    "PAY     ,1,1\r\n"
    "PAY-X   , ,2\r\n"
    "PAY.PL1        ,00002,00003\r\n"
    "PAY-X.PL1      ,     ,00002\r\n";

class RunDriver : public ::testing::Test {
 protected:
  int Run(const char* commandText) { return RunProgram(*run, Text<128>(commandText), system); }

  // Needs the karvo:: prefix because the method Run of this fixture hides the type of that name.
  std::unique_ptr<karvo::Run> run = std::make_unique<karvo::Run>();
  FakeSystem system;
};

TEST_F(RunDriver, WritesTheReportOfTheSourcesInStemOrder) {
  system.files = kPaySources;
  EXPECT_EQ(Run("PAY*.PL1 /T"), 0);
  EXPECT_EQ(system.files["PAY.XRF"], kPayReport);
  // The two sources and the report; a leftover temporary file would make it more.
  EXPECT_EQ(system.files.size(), 3u);
  EXPECT_TRUE(EndsWith(system.console, ">>>>> Output File Name :" + Shown("PAY.XRF") + "\n"))
      << system.console;
}

TEST_F(RunDriver, ReportNamedByTheDateTakesTodayFromTheSystem) {
  system.files = {{"A.PL1", " CALL X;\n"}};
  // Differs from the date the other tests get from the fake, so that both the file name and the
  // 20270315 of the summary line must come from this value.
  system.today = Text<6>("270315");
  EXPECT_EQ(Run("*.PL1"), 0);
  EXPECT_EQ(system.files["270315.XRF"], "270315.XRF,20270315,001,001\r\n,X\r\nA       ,1\r\n");
  EXPECT_EQ(system.files.size(), 2u);
}

TEST_F(RunDriver, HelpScreenWritesNothing) {
  for (const char* command : {"", "/?"}) {
    system.files = kPaySources;
    EXPECT_EQ(Run(command), 0) << "command: " << command;
    EXPECT_EQ(system.files, kPaySources) << "command: " << command;
    EXPECT_NE(system.console.find("Command format : KARVO"), std::string::npos)
        << "command: " << command;
  }
}

TEST_F(RunDriver, GroupMatchingNoFileEndsTheRun) {
  system.files = kPaySources;
  EXPECT_EQ(Run("NONE*.PL1 /T"), 1);
  EXPECT_TRUE(EndsWith(system.console, ">>>>> Tirget File not Found\n")) << system.console;
  EXPECT_EQ(system.files, kPaySources);
}

TEST_F(RunDriver, ReportThatCannotBeWrittenIsShownAndFailsTheRun) {
  struct Case {
    const char* label;
    bool createFails;
    std::size_t writesBeforeFailure;
    bool commitFails;
  };
  // A create that fails stands for a report directory that does not exist.
  const Case cases[] = {
      {"create fails", true, std::string::npos, false},
      {"write fails", false, 5, false},
      {"commit fails", false, std::string::npos, true},
  };
  for (const Case& c : cases) {
    // A fresh fake for each case keeps the console and the failure settings of one case out of the
    // next.
    FakeSystem fake;
    fake.files = kPaySources;
    fake.createFails = c.createFails;
    fake.writesBeforeFailure = c.writesBeforeFailure;
    fake.commitFails = c.commitFails;
    EXPECT_EQ(RunProgram(Text<128>("PAY*.PL1 /T"), fake), 2) << "case: " << c.label;
    EXPECT_TRUE(EndsWith(fake.console, ">>>>> Output File not Written :" + Shown("PAY.XRF") + "\n"))
        << "case: " << c.label << "\n"
        << fake.console;
    EXPECT_EQ(fake.files, kPaySources) << "case: " << c.label;
  }
}

TEST_F(RunDriver, SourceThatDoesNotOpenFailsTheRunButTheReportIsWritten) {
  system.files = kPaySources;
  // The source that does not open gets no row and is left out of the count, so the summary says
  // 001. PAYX and PRT keep their columns because PAY calls both.
  system.openFailures["PAY-X.PL1"] = "30";
  EXPECT_EQ(Run("PAY*.PL1"), 2);
  EXPECT_EQ(system.files["PAY.XRF"],
            "PAY.XRF,20261222,001,002\r\n"
            ",PAYX,PRT\r\n"
            "PAY     ,1,1\r\n");
  EXPECT_TRUE(EndsWith(system.console, ">>>>> Output File Name :" + Shown("PAY.XRF") + "\n"))
      << system.console;
}

TEST_F(RunDriver, MoreNamesThanColumnsFailTheRunButTheReportIsWritten) {
  // Three sources of 167 names each: 501 names for 500 columns.
  for (int s = 0; s < 3; ++s) {
    std::string source;
    // Gives N1001 to N1501 over the three sources, with no name twice: the last is 1000 + 167 * 2
    // + 167.
    for (int n = 1; n <= 167; ++n) source += " CALL N" + std::to_string(1000 + 167 * s + n) + ";\n";
    system.files["W" + std::to_string(s) + ".PL1"] = source;
  }
  EXPECT_EQ(Run("W*.PL1"), 2);
  // The first 24 characters are the summary line with its CR LF; the count there stays 501
  // although only 500 columns are written.
  EXPECT_EQ(system.files["W.XRF"].substr(0, 24), "W.XRF,20261222,003,501\r\n");
  EXPECT_NE(system.console.find(">>>>> Matrix Column Overflow\n"), std::string::npos);
  EXPECT_TRUE(EndsWith(system.console, ">>>>> Output File Name :" + Shown("W.XRF") + "\n"))
      << system.console;
}

}  // namespace
}  // namespace karvo

namespace karvo {
namespace {

// What a run leaves to be compared. The -1 is none of the exit statuses, so a value never filled
// in cannot pass for a result.
struct RunSeen {
  int exitStatus = -1;
  std::string console;
  std::map<std::string, std::string> files;
};

// Does one run over all "*.PL1" files with TAG rows, on a fake and a Run of its own, so that two
// runs share nothing but their arguments. With npos as readFailsAfter or openSourcesLimit, that
// limit is not met.
RunSeen RunWith(std::size_t concurrentSources, const std::map<std::string, std::string>& files,
                const std::map<std::string, std::string>& openFailures, std::size_t readFailsAfter,
                std::size_t openSourcesLimit = std::string::npos) {
  FakeSystem system;
  system.concurrentSources = concurrentSources;
  system.openSourcesLimit = openSourcesLimit;
  system.files = files;
  system.openFailures = openFailures;
  system.readFailsAfter = readFailsAfter;
  system.readChunk = 1000;
  const auto run = std::make_unique<Run>();
  RunSeen seen;
  seen.exitStatus = RunProgram(*run, Text<128>("*.PL1 /T"), system);
  seen.console = system.console;
  seen.files = system.files;
  return seen;
}

// Sources with declarations, local, external and quoted calls.
std::string SomeSource(int n, int lines) {
  // Every third line is a call, to one of S0 to S6. With n = 1, i = 0 calls S1, the source's own
  // procedure, i = 3 calls S4 and i = 6 calls S0.
  std::string bytes = " S" + std::to_string(n) + ": PROC;\n";
  for (int i = 0; i < lines; ++i) {
    bytes += i % 3 == 0 ? " CALL S" + std::to_string((n + i) % 7) + ";\n"
                        : " X = " + std::to_string(i) + ";\n";
  }
  return bytes + " CALL 'Q" + std::to_string(n) + "';\n";
}

// Sources read on threads of their own show, write and end exactly as sources
// read one after the other.
TEST(ConcurrentSources, RunAsSourcesReadOneAfterTheOther) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;
    std::map<std::string, std::string> openFailures;
    std::size_t readFailsAfter = std::string::npos;
  };
  std::vector<Case> cases;
  cases.push_back({"one source", {{"A.PL1", SomeSource(1, 20)}}, {}});
  Case twelve{"twelve sources, the last two never read", {}, {}};
  // Counting from 10 keeps the numbers at two digits, so the order of the names is also the order
  // of n.
  for (int n = 0; n < 12; ++n)
    twelve.files["F" + std::to_string(10 + n) + ".PL1"] = SomeSource(n, 50);
  cases.push_back(twelve);
  Case failures{"open failures before, between and after sources", {}, {}};
  for (int n = 0; n < 40; ++n) {
    const std::string name = "G" + std::to_string(10 + n) + ".PL1";
    failures.files[name] = SomeSource(n, 5);
    // Only n = 3, 10, 17, 24, 31 and 38 open. The other 34 fail with two alternating statuses, so
    // failures stand in front of, between and behind the sources that are read.
    if (n % 7 != 3) failures.openFailures[name] = n % 2 == 0 ? "37" : "30";
  }
  cases.push_back(failures);
  // The 1650000 lines of the first source hold 550000 calls, while the second source is short and
  // can be done long before it.
  cases.push_back({"lists overflow and more events than a queue holds",
                   {{"BIG.PL1", SomeSource(1, 1650000)}, {"SMALL.PL1", SomeSource(2, 700)}},
                   {}});
  cases.push_back(
      {"read errors", {{"A.PL1", SomeSource(1, 300)}, {"B.PL1", SomeSource(2, 3)}}, {}, 1500});
  cases.push_back({"empty sources", {{"A.PL1", ""}, {"B.PL1", "\x1A"}, {"C.PL1", "*\n"}}, {}});
  for (const Case& c : cases) {
    const RunSeen oneAfterTheOther = RunWith(1, c.files, c.openFailures, c.readFailsAfter);
    const RunSeen concurrent = RunWith(kSourceSlots, c.files, c.openFailures, c.readFailsAfter);
    EXPECT_EQ(concurrent.exitStatus, oneAfterTheOther.exitStatus) << c.name;
    // Compared inside EXPECT_TRUE, so a mismatch does not print two whole consoles.
    EXPECT_TRUE(concurrent.console == oneAfterTheOther.console) << c.name;
    EXPECT_EQ(concurrent.files, oneAfterTheOther.files) << c.name;
  }
}

// Short of descriptors, a run that reads ahead goes on one source after the
// other from the step that met the limit, a search step or an open: it shows,
// writes and ends as a run that never read ahead. Only where a run alone
// fails too (no descriptor at all) does it fail, in the same way.
TEST(ConcurrentSources, ShortOfDescriptorsRunAsSourcesReadOneAfterTheOther) {
  std::map<std::string, std::string> files;
  for (int n = 0; n < 12; ++n) files["F" + std::to_string(10 + n) + ".PL1"] = SomeSource(n, 40);
  // One ordinary open failure is mixed in, which must be told apart from an open that meets the
  // limit.
  const std::map<std::string, std::string> openFailures = {{"F13.PL1", "37"}};
  const RunSeen unlimited = RunWith(1, files, openFailures, std::string::npos);
  // Each limit is applied to both kinds of run, so the run that reads one source at a time shows
  // what is right under that limit.
  for (const std::size_t limit : {0, 1, 2, 3, 9}) {
    const RunSeen alone = RunWith(1, files, openFailures, std::string::npos, limit);
    const RunSeen concurrent = RunWith(kSourceSlots, files, openFailures, std::string::npos, limit);
    EXPECT_EQ(concurrent.exitStatus, alone.exitStatus) << "limit " << limit;
    EXPECT_TRUE(concurrent.console == alone.console) << "limit " << limit;
    EXPECT_EQ(concurrent.files, alone.files) << "limit " << limit;
    // From a limit of 1 on, reading one source at a time must give the same files as without a
    // limit. With 0 no source can be opened, so only the two limited runs are compared.
    if (limit > 0) {
      EXPECT_EQ(alone.files, unlimited.files) << "limit " << limit;
    }
  }
}

}  // namespace
}  // namespace karvo

namespace karvo {
namespace {

// A console that could not be written makes every way out of a run a
// failure; the report is written all the same.
TEST(RunDriverConsole, ThatCannotBeWrittenEndsEveryRunWithTwo) {
  struct Case {
    const char* commandText;
    int exitStatus;  // with a console that works
  };
  // One command for each way out: the help screen, a written report and a group that matches no
  // file.
  const Case cases[] = {{"", 0}, {"PAY*.PL1 /T", 0}, {"NONE*.PL1", 1}};
  for (const Case& c : cases) {
    for (const bool writable : {true, false}) {
      FakeSystem system;
      system.files = kPaySources;
      system.consoleWritable = writable;
      const auto run = std::make_unique<karvo::Run>();
      EXPECT_EQ(RunProgram(*run, Text<128>(c.commandText), system), writable ? c.exitStatus : 2)
          << '"' << c.commandText << "\", writable " << writable;
      // The help screen also ends with 0 but writes no report, so the empty command is left out.
      // The report is checked with both consoles, since a console failure must not cost the
      // report.
      if (c.exitStatus == 0 && *c.commandText != '\0') {
        EXPECT_EQ(system.files["PAY.XRF"], kPayReport) << c.commandText;
      }
    }
  }
}

}  // namespace
}  // namespace karvo
