#include "platform/windows_system.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/search_path.h"
#include "scoped_temp_dir.h"
#include "search_all.h"

namespace karvo {
namespace {

using testing::ScopedTempDir;
using testing::SearchAll;
using testing::SearchResult;

// Read-only and archived files are sources; hidden and system files are not.
TEST(WindowsSearch, LeavesOutHiddenAndSystemFiles) {
  ScopedTempDir dir;
  for (const char* name : {"B.PL1", "H.PL1", "S.PL1", "R.PL1", "A.PL1"}) dir.Write(name, "");
  const auto mark = [&](const char* name, DWORD attributes) {
    ASSERT_NE(SetFileAttributesA(dir.PathOf(name).c_str(), attributes), 0) << name;
  };
  mark("H.PL1", FILE_ATTRIBUTE_HIDDEN);
  mark("S.PL1", FILE_ATTRIBUTE_SYSTEM);
  mark("R.PL1", FILE_ATTRIBUTE_READONLY);
  mark("A.PL1", FILE_ATTRIBUTE_ARCHIVE);
  WindowsSystem system;

  const SearchResult result = SearchAll(system, dir.PathOf("*.PL1"));
  EXPECT_EQ(result.names, (std::vector<std::string>{"A.PL1", "B.PL1", "R.PL1"}));
  EXPECT_EQ(result.end, SearchStep::kNoMore);
  mark("R.PL1", FILE_ATTRIBUTE_NORMAL);
}

TEST(WindowsSearch, DirectoryPartsWrittenAsDosWritesThem) {
  ScopedTempDir dir;
  dir.Write("dir/IN.PL1", "");
  const std::string top = dir.Path().string();
  WindowsSystem system;

  for (const std::string& pattern : {top + "\\dir\\*.PL1", top + "/dir\\*.pl1"}) {
    const SearchResult inside = SearchAll(system, pattern);
    EXPECT_EQ(inside.names, std::vector<std::string>{"IN.PL1"}) << pattern;
    EXPECT_EQ(inside.end, SearchStep::kNoMore) << pattern;
  }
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

// A device named like a source could block the run or never end.
TEST(WindowsSource, DeviceIs30) {
  WindowsSystem system;
  EXPECT_EQ(system.OpenSource(0, "NUL").View(), "30");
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

}  // namespace
}  // namespace karvo
