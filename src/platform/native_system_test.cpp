// What the system of every platform does alike, tested on the one the tests
// are built for; what differs is tested beside each system.

#include "platform/native_system.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "scoped_temp_dir.h"
#include "search_all.h"

namespace karvo {
namespace {

namespace fs = std::filesystem;
using testing::ScopedTempDir;
using testing::SearchAll;
using testing::SearchResult;

// Byte order puts "A.PL1" before "AB.PL1", since "." (0x2E) is below "B" (0x42), and "c.PL1" last,
// since lower case follows upper case.
TEST(NativeSearch, HandsOutMatchesOnceInAscendingByteOrder) {
  ScopedTempDir dir;
  for (const char* name : {"B.PL1", "c.PL1", "AB.PL1", "A.PL1", "X.INC", "LONG.PL1X"}) {
    dir.Write(name, "");
  }
  // A directory whose name fits the pattern must not be handed out as a match.
  fs::create_directory(dir.PathOf("D.PL1"));
  NativeSystem system;

  const SearchResult result = SearchAll(system, dir.Path().string() + "/*.PL1");
  EXPECT_EQ(result.names, (std::vector<std::string>{"A.PL1", "AB.PL1", "B.PL1", "c.PL1"}));
  EXPECT_EQ(result.end, SearchStep::kNoMore);
  std::string_view found;
  // Asking again after the end must repeat the end, not restart the search.
  EXPECT_EQ(system.ContinueSearch(&found), SearchStep::kNoMore);
}

TEST(NativeSearch, SearchesTheDirectoryOfThePattern) {
  ScopedTempDir dir;
  dir.Write("TOP.PL1", "");
  dir.Write("dir/IN.PL1", "");
  NativeSystem system;

  const SearchResult inside = SearchAll(system, dir.Path().string() + "/dir/*.PL1");
  EXPECT_EQ(inside.names, std::vector<std::string>{"IN.PL1"});
  EXPECT_EQ(inside.end, SearchStep::kNoMore);

  // A missing directory ends in kFailed, which tells it apart from a directory without matches.
  const SearchResult missing = SearchAll(system, dir.Path().string() + "/missing/*.PL1");
  EXPECT_TRUE(missing.names.empty());
  EXPECT_EQ(missing.end, SearchStep::kFailed);
}

TEST(NativeSource, MissingFileIs35) {
  ScopedTempDir dir;
  NativeSystem system;
  EXPECT_EQ(system.OpenSource(0, dir.PathOf("MISSING.PL1")).View(), "35");
  // A missing directory on the way to the file gives the same status as a missing file.
  EXPECT_EQ(system.OpenSource(0, dir.PathOf("NODIR/X.PL1")).View(), "35");
}

TEST(NativeSource, ReadsTheBytesAsTheyStandThenTheEnd) {
  ScopedTempDir dir;
  // A text-mode read on Windows would turn CR LF into LF and stop at 0x1A, so these bytes show
  // whether the file is read untranslated.
  const std::string bytes = " X: PROC;\r\n CALL Y;\n\x1A\xFF";
  dir.Write("PROG.PL1", bytes);
  NativeSystem system;

  ASSERT_EQ(system.OpenSource(3, dir.PathOf("PROG.PL1")).View(), "00");
  std::string got;
  // The source has 22 bytes, so a buffer of 4 takes at least six reads to reach the end.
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

TEST(NativeReport, CommitReplacesTheEarlierReportByteForByte) {
  ScopedTempDir dir;
  dir.Write("R.XRF", "old report");
  NativeSystem system;

  ASSERT_TRUE(system.CreateReport(dir.PathOf("R.XRF")));
  ASSERT_TRUE(system.WriteReport("new\r\n"));
  ASSERT_TRUE(system.WriteReport("report\r\n\n"));
  // Until the commit, the earlier report stands untouched under its name.
  EXPECT_EQ(dir.Read("R.XRF"), "old report");
  ASSERT_TRUE(system.CommitReport());

  EXPECT_EQ(dir.Read("R.XRF"), "new\r\nreport\r\n\n");
  // The directory holds nothing else, so no working file may outlast the commit.
  EXPECT_EQ(dir.List(), std::vector<std::string>{"R.XRF"});
}

TEST(NativeReport, DiscardedAbandonedOrFailedReportLeavesTheEarlierOne) {
  ScopedTempDir dir;
  const std::string old = "old\r\nreport\x1A";
  dir.Write("R.XRF", old);
  fs::create_directory(dir.PathOf("DIR.XRF"));
  {
    NativeSystem system;
    ASSERT_TRUE(system.CreateReport(dir.PathOf("R.XRF")));
    ASSERT_TRUE(system.WriteReport("new"));
    system.DiscardReport();
    EXPECT_EQ(dir.Read("R.XRF"), old);

    EXPECT_FALSE(system.CreateReport(dir.PathOf("missing/R.XRF")));

    // A directory holds the target name: creating and writing still succeed, and only the commit
    // fails.
    ASSERT_TRUE(system.CreateReport(dir.PathOf("DIR.XRF")));
    ASSERT_TRUE(system.WriteReport("report"));
    EXPECT_FALSE(system.CommitReport());
    EXPECT_TRUE(fs::is_directory(dir.PathOf("DIR.XRF")));

    // This report is neither committed nor discarded: the system is destroyed at the end of the
    // block with it still open, and the earlier report must survive that too.
    ASSERT_TRUE(system.CreateReport(dir.PathOf("R.XRF")));
    ASSERT_TRUE(system.WriteReport("new"));
  }
  EXPECT_EQ(dir.Read("R.XRF"), old);
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"DIR.XRF", "R.XRF"}));
}

TEST(NativeSystem, TodayIsSixDigits) {
  NativeSystem system;
  const Text<6> today = system.Today();
  for (const char c : today.View()) {
    // The cast matters because isdigit is undefined for negative values other than EOF, which a
    // signed char can hold.
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c))) << "date: " << today.View();
  }
}

}  // namespace
}  // namespace karvo
