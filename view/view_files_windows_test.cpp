// What karvo-view's files do on Windows alone: names without regard to case,
// and the removal of the new file by the handler of Ctrl+C.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/signal_cleanup.h"
#include "scoped_temp_dir.h"
#include "view/view_files.h"

namespace karvo::view {
namespace {

using karvo::testing::ScopedTempDir;

TEST(ViewFilesWindows, SameFileWhateverTheCaseAndSeparator) {
  ScopedTempDir directory;
  directory.Write("page.html", "a");
  const std::string page = directory.PathOf("page.html");
  EXPECT_TRUE(SameFile(page, directory.PathOf("PAGE.HTML")));
  EXPECT_TRUE(SameFile(page, directory.Path().generic_string() + "/Page.Html"));
}

// The handler of Ctrl+C deletes the new file by its name while the run still
// writes it: the name goes, the run fails, and the old file stays.
TEST(ViewFilesWindows, TheNewFileCanBeDeletedByNameWhileItIsWritten) {
  ScopedTempDir directory;
  directory.Write("page.html", "old");
  BOOL deleted = FALSE;
  const auto failed = ReplaceFileWith(directory.PathOf("page.html"), [&](const PieceWriter& write) {
    write("new");
    deleted = DeleteFileA(PathToRemoveOnSignal());
    write("er");
  });
  EXPECT_TRUE(deleted);
  EXPECT_TRUE(failed);
  EXPECT_EQ(PathToRemoveOnSignal(), nullptr);
  EXPECT_EQ(directory.Read("page.html"), "old");
  EXPECT_EQ(directory.List(), std::vector<std::string>{"page.html"});
}

}  // namespace
}  // namespace karvo::view
