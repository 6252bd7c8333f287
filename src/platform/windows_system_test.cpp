#include "platform/windows_system.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/search_path.h"
#include "scoped_temp_dir.h"

namespace karvo {
namespace {

namespace fs = std::filesystem;
using testing::ScopedTempDir;

// Every name the search hands out, and the step that ended it.
struct SearchResult {
  std::vector<std::string> names;
  SearchStep end;
};

SearchResult SearchAll(WindowsSystem& system, const std::string& pattern) {
  SearchResult result;
  std::string_view found;
  SearchStep step = system.StartSearch(pattern, &found);
  while (step == SearchStep::kFound && result.names.size() < 100) {
    result.names.emplace_back(found);
    step = system.ContinueSearch(&found);
  }
  result.end = step;
  return result;
}

TEST(WindowsSearch, HandsOutOrdinaryFilesOnceInAscendingByteOrder) {
  ScopedTempDir dir;
  for (const char* name :
       {"B.PL1", "c.PL1", "AB.PL1", "A.PL1", "X.INC", "H.PL1", "S.PL1", "R.PL1", "LONG.PL1X"}) {
    dir.Write(name, "");
  }
  fs::create_directory(dir.Path() / "D.PL1");
  SetFileAttributesA(dir.PathOf("H.PL1").c_str(), FILE_ATTRIBUTE_HIDDEN);
  SetFileAttributesA(dir.PathOf("S.PL1").c_str(), FILE_ATTRIBUTE_SYSTEM);
  SetFileAttributesA(dir.PathOf("R.PL1").c_str(), FILE_ATTRIBUTE_READONLY);
  WindowsSystem system;

  const SearchResult result = SearchAll(system, dir.PathOf("*.PL1"));
  EXPECT_EQ(result.names, (std::vector<std::string>{"A.PL1", "AB.PL1", "B.PL1", "R.PL1", "c.PL1"}));
  EXPECT_EQ(result.end, SearchStep::kNoMore);
  std::string_view found;
  EXPECT_EQ(system.ContinueSearch(&found), SearchStep::kNoMore);
  SetFileAttributesA(dir.PathOf("R.PL1").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(WindowsSearch, SearchesTheDirectoryOfThePattern) {
  ScopedTempDir dir;
  dir.Write("TOP.PL1", "");
  dir.Write("dir/IN.PL1", "");
  const std::string top = dir.Path().string();
  WindowsSystem system;

  for (const std::string& pattern : {top + "\\dir\\*.PL1", top + "/dir/*.PL1"}) {
    const SearchResult inside = SearchAll(system, pattern);
    EXPECT_EQ(inside.names, std::vector<std::string>{"IN.PL1"}) << pattern;
    EXPECT_EQ(inside.end, SearchStep::kNoMore) << pattern;
  }
  const SearchResult missing = SearchAll(system, top + "\\missing\\*.PL1");
  EXPECT_TRUE(missing.names.empty());
  EXPECT_EQ(missing.end, SearchStep::kFailed);
}

TEST(WindowsSearchPath, DirectoryPartsAndSamePaths) {
  EXPECT_EQ(SearchDirectory("C:\\SRC\\AA*.*"), "C:\\SRC\\");
  EXPECT_EQ(SearchDirectory("C:AA*.*"), "C:");
  EXPECT_EQ(SearchDirectory("SRC/AA*.*"), "SRC/");
  EXPECT_EQ(SearchDirectory("AA*.*"), "");
  EXPECT_TRUE(SamePath("src\\aa.xrf", "SRC/AA.XRF"));
  EXPECT_FALSE(SamePath("SRC\\AA.XRF", "SRC\\AB.XRF"));
  EXPECT_FALSE(SamePath("AA.XRF", "AA.XRF "));
}

TEST(WindowsSource, OpenGivesAStatusForWhatCannotBeRead) {
  ScopedTempDir dir;
  WindowsSystem system;
  EXPECT_EQ(system.OpenSource(0, dir.PathOf("MISSING.PL1")).View(), "35");
  EXPECT_EQ(system.OpenSource(0, dir.PathOf("NODIR\\X.PL1")).View(), "35");
  EXPECT_EQ(system.OpenSource(0, "NUL").View(), "30");
}

TEST(WindowsSource, ReadsTheBytesAsTheyStandThenTheEnd) {
  ScopedTempDir dir;
  const std::string bytes = " X: PROC;\r\n CALL Y;\n\x1A\xFF";
  dir.Write("PROG.PL1", bytes);
  WindowsSystem system;

  ASSERT_EQ(system.OpenSource(3, dir.PathOf("PROG.PL1")).View(), "00");
  std::string got;
  char buffer[4];
  std::size_t length = 0;
  ReadStep step;
  while ((step = system.ReadSource(3, buffer, sizeof buffer, &length)) == ReadStep::kData) {
    got.append(buffer, length);
  }
  EXPECT_EQ(step, ReadStep::kEnd);
  EXPECT_EQ(got, bytes);
  system.CloseSource(3);
}

TEST(WindowsReport, CommitReplacesTheEarlierReportByteForByte) {
  ScopedTempDir dir;
  dir.Write("R.XRF", "old report");
  WindowsSystem system;

  ASSERT_TRUE(system.CreateReport(dir.PathOf("R.XRF")));
  ASSERT_TRUE(system.WriteReport("new\r\n"));
  ASSERT_TRUE(system.WriteReport("report\r\n\n"));
  EXPECT_EQ(dir.Read("R.XRF"), "old report");
  ASSERT_TRUE(system.CommitReport());

  EXPECT_EQ(dir.Read("R.XRF"), "new\r\nreport\r\n\n");
  EXPECT_EQ(dir.List(), std::vector<std::string>{"R.XRF"});
}

TEST(WindowsReport, DiscardedAbandonedOrFailedReportLeavesTheEarlierOne) {
  ScopedTempDir dir;
  dir.Write("R.XRF", "old");
  fs::create_directory(dir.Path() / "DIR.XRF");
  {
    WindowsSystem system;
    ASSERT_TRUE(system.CreateReport(dir.PathOf("R.XRF")));
    ASSERT_TRUE(system.WriteReport("new"));
    system.DiscardReport();
    EXPECT_EQ(dir.Read("R.XRF"), "old");

    EXPECT_FALSE(system.CreateReport(dir.PathOf("missing\\R.XRF")));

    ASSERT_TRUE(system.CreateReport(dir.PathOf("DIR.XRF")));
    ASSERT_TRUE(system.WriteReport("report"));
    EXPECT_FALSE(system.CommitReport());

    ASSERT_TRUE(system.CreateReport(dir.PathOf("R.XRF")));
    ASSERT_TRUE(system.WriteReport("new"));
  }
  EXPECT_EQ(dir.Read("R.XRF"), "old");
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"DIR.XRF", "R.XRF"}));
}

// The cleanup of a Ctrl+C runs on a thread of its own and deletes the
// unfinished report by its name while the run still holds it open.
TEST(WindowsReport, UnfinishedReportCanBeDeletedWhileItIsWritten) {
  ScopedTempDir dir;
  WindowsSystem system;
  ASSERT_TRUE(system.CreateReport(dir.PathOf("R.XRF")));
  ASSERT_TRUE(system.WriteReport("half a report"));
  const std::vector<std::string> names = dir.List();
  ASSERT_EQ(names.size(), 1U);
  EXPECT_NE(DeleteFileA(dir.PathOf(names.front()).c_str()), 0);
  system.DiscardReport();
  EXPECT_TRUE(dir.List().empty());
}

// The console's bytes, taken from a file put in place of standard output.
TEST(WindowsConsole, LinesEndWithCrLf) {
  ScopedTempDir dir;
  const std::string path = dir.PathOf("CONSOLE");
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const HANDLE standardOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  SetStdHandle(STD_OUTPUT_HANDLE, file);
  {
    WindowsSystem system;
    system.Show(">> A.PL1 is processing.");
    system.ShowLine("--FOUND CALL");
    system.ShowLine("");
    EXPECT_TRUE(system.FlushConsole());
  }
  SetStdHandle(STD_OUTPUT_HANDLE, standardOutput);
  CloseHandle(file);
  EXPECT_EQ(dir.Read("CONSOLE"), ">> A.PL1 is processing.--FOUND CALL\r\n\r\n");
}

TEST(WindowsSystem, TodayIsSixDigits) {
  WindowsSystem system;
  const Text<6> today = system.Today();
  for (const char c : today.View()) {
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c))) << "date: " << today.View();
  }
}

}  // namespace
}  // namespace karvo
