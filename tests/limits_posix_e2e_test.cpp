// The program under tight limits of its process and without its standard
// output: reading the sources ahead of their turn never costs a report, and
// no file of the run takes the console's place. Each run is compared, byte
// for byte, with a run of the same program without the limit, and the limits
// are found by trying the program as it reads one source after the other.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "program_run_posix.h"

namespace karvo::testing {
namespace {

using Sources = std::vector<std::pair<std::string, std::string>>;

// The report's bytes but the date of its summary line, so that runs on
// either side of midnight compare.
std::string WithoutDate(std::string report) {
  const std::size_t date = report.find(",20");
  if (date != std::string::npos) report.replace(date + 1, 8, "20yymmdd");
  return report;
}

// What a run left: its console and exit status, the directory's entries and
// the report's bytes, its date left out.
struct RunSeen {
  ProgramResult result;
  std::vector<std::string> entries;
  std::string report;
};

RunSeen RunOver(const Sources& sources, const char* binary, const ChildSettings& settings,
                const std::string& group, const std::string& report) {
  ScopedTempDir directory;
  for (const auto& [name, bytes] : sources) directory.Write(name, bytes);
  RunSeen seen;
  seen.result = RunProgram(directory.Path(), {binary, group, "/T"}, settings);
  seen.entries = directory.List();
  if (directory.Exists(report)) seen.report = WithoutDate(directory.Read(report));
  return seen;
}

void ExpectSameRun(const RunSeen& seen, const RunSeen& expected, const std::string& what) {
  EXPECT_EQ(seen.result.exitStatus, expected.result.exitStatus) << what;
  EXPECT_TRUE(seen.result.output == expected.result.output) << what;
  EXPECT_EQ(seen.entries, expected.entries) << what;
  EXPECT_TRUE(seen.report == expected.report) << what;
}

// The smallest limit, from first on in steps of step, under which the
// program reading one source after the other writes its report with the
// exit status of a run without the limit; 0 when none up to last does.
template <typename SetLimit>
rlim_t SmallestLimitOfARunAlone(const Sources& sources, const std::string& group,
                                const std::string& report, rlim_t first, rlim_t step, rlim_t last,
                                SetLimit setLimit) {
  const RunSeen unlimited = RunOver(sources, KARVO_ONE_THREAD_BINARY, {}, group, report);
  for (rlim_t limit = first; limit <= last; limit += step) {
    ChildSettings settings;
    setLimit(settings, limit);
    const RunSeen alone = RunOver(sources, KARVO_ONE_THREAD_BINARY, settings, group, report);
    if (alone.result.exitStatus == unlimited.result.exitStatus && alone.report == unlimited.report)
      return limit;
  }
  return 0;
}

Sources TenSources() {
  Sources sources;
  for (int n = 0; n < 10; ++n) {
    const std::string k = std::to_string(n);
    std::string bytes = " S" + k;
    bytes += ": PROC;\n CALL X" + k;
    bytes += ";\n CALL S0;\n";
    sources.emplace_back("S" + k + ".PL1", bytes);
  }
  return sources;
}

// Three sources whose console text fills the console's 64 KiB buffer just
// as the report is written, so that it is written out while the report is
// open: with 600 names, the column overflow line is shown then.
Sources SourcesThatFlushTheConsoleDuringTheReport() {
  Sources sources;
  for (int k = 0; k < 3; ++k) {
    std::string bytes = " B" + std::to_string(k + 1) + ": PROC;\n";
    for (int j = 0; j < (k < 2 ? 1665 : 1663); ++j) {
      bytes += " CALL N" + std::to_string(1000 + (j + k * 200) % 600) + ";\n";
    }
    sources.emplace_back("B" + std::to_string(k + 1) + ".PL1", bytes);
  }
  return sources;
}

// Without a standard output no console text reaches the report, whose
// descriptor would otherwise be the console's: the report is the one a run
// with its console writes, and the run ends with 2, as for any console that
// cannot be written.
TEST(Limits, ClosedStandardOutputLeavesTheReportWhole) {
  const Sources sources = SourcesThatFlushTheConsoleDuringTheReport();
  const RunSeen withConsole = RunOver(sources, KARVO_BINARY, {}, "B*.PL1", "B.XRF");
  ASSERT_GT(withConsole.result.output.size(), std::size_t{64} * 1024);
  ChildSettings closed;
  closed.closeStandardOutput = true;
  for (const char* binary : {KARVO_BINARY, KARVO_ONE_THREAD_BINARY}) {
    const RunSeen seen = RunOver(sources, binary, closed, "B*.PL1", "B.XRF");
    EXPECT_EQ(seen.result.exitStatus, 2) << binary;
    EXPECT_EQ(seen.entries, withConsole.entries) << binary;
    EXPECT_TRUE(seen.report == withConsole.report)
        << binary << ": " << seen.report.size() << " bytes instead of "
        << withConsole.report.size();
  }
}

// Under an open-file limit the sources opened ahead and the directory search
// compete for descriptors. From the smallest limit a run alone needs on, a
// run shows, writes and ends as without the limit, whichever step meets it.
TEST(Limits, FewDescriptorsCostNoReport) {
  if (UnderSanitizer()) GTEST_SKIP() << "the sanitizers need descriptors of their own";
  const Sources two = {{"A1.PL1", " A1: PROC;\n CALL X;\n"}, {"A2.PL1", " A2: PROC;\n CALL Y;\n"}};
  const struct {
    const char* name;
    Sources sources;
    std::string group;
    std::string report;
  } cases[] = {{"two sources", two, "A*.PL1", "A.XRF"},
               {"ten sources", TenSources(), "S*.PL1", "S.XRF"}};
  const auto setOpenFiles = [](ChildSettings& settings, rlim_t limit) {
    settings.openFiles = limit;
  };
  for (const auto& c : cases) {
    const rlim_t least =
        SmallestLimitOfARunAlone(c.sources, c.group, c.report, 3, 1, 64, setOpenFiles);
    ASSERT_GT(least, 0U) << c.name;
    const RunSeen unlimited = RunOver(c.sources, KARVO_BINARY, {}, c.group, c.report);
    for (rlim_t limit = least; limit <= least + 12; ++limit) {
      ChildSettings settings;
      settings.openFiles = limit;
      ExpectSameRun(RunOver(c.sources, KARVO_BINARY, settings, c.group, c.report), unlimited,
                    std::string(c.name) + ", open-file limit " + std::to_string(limit));
    }
  }
}

// Under an address-space limit the workers' queues and threads may not fit
// where a run alone does: the run then reads one source after the other.
TEST(Limits, LittleMemoryCostsNoReport) {
  if (UnderSanitizer()) GTEST_SKIP() << "the sanitizers need address space of their own";
  const Sources sources = TenSources();
  constexpr rlim_t kStep = rlim_t{256} * 1024;
  const rlim_t least = SmallestLimitOfARunAlone(
      sources, "S*.PL1", "S.XRF", 8 * kStep, kStep, 1024 * kStep,
      [](ChildSettings& settings, rlim_t limit) { settings.addressSpace = limit; });
  ASSERT_GT(least, 0U);
  const RunSeen unlimited = RunOver(sources, KARVO_BINARY, {}, "S*.PL1", "S.XRF");
  // Past the queues (1.25 MiB) and a few threads' stacks.
  for (rlim_t limit = least; limit <= least + 48 * kStep; limit += kStep) {
    ChildSettings settings;
    settings.addressSpace = limit;
    ExpectSameRun(RunOver(sources, KARVO_BINARY, settings, "S*.PL1", "S.XRF"), unlimited,
                  "address-space limit " + std::to_string(limit / 1024) + " KiB");
  }
}

}  // namespace
}  // namespace karvo::testing
