/*
 * Checks limited reads, replacement and path comparison against real files in a temporary
 * directory. The replacement tests also look at what is left behind: the content, the directory's
 * listing or the path registered for removal on a signal.
 */
#include "view/view_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/signal_cleanup.h"
#include "scoped_temp_dir.h"

namespace karvo::view {
namespace {

using karvo::testing::ScopedTempDir;

TEST(ViewFiles, ReadsAtMostOneByteMoreThanTheLimit) {
  ScopedTempDir directory;
  directory.Write("big", std::string(40000, 'x'));
  const std::string path = directory.PathOf("big");
  // One read can fill the 16 KiB buffer, far past the limit, so the 101 comes from the final trim
  // to limit + 1.
  EXPECT_EQ(ReadFileBytes(path, 100).bytes.size(), 101U);
  EXPECT_EQ(ReadFileBytes(path, 50000).bytes.size(), 40000U);
  // With the limit equal to the size, the loop reads once more and finds the end. With 39999 the
  // result is also 40000 bytes, but that is limit + 1, which tells the caller that the file is
  // larger.
  EXPECT_EQ(ReadFileBytes(path, 40000).bytes.size(), 40000U);
  EXPECT_EQ(ReadFileBytes(path, 39999).bytes.size(), 40000U);
}

// The system's reasons read the same on every system.
TEST(ViewFiles, ReadingSaysWhyItFailed) {
  ScopedTempDir directory;
  directory.Write("folder/file", "");
  const FileBytes missing = ReadFileBytes(directory.PathOf("none"), 100);
  ASSERT_TRUE(missing.problem);
  EXPECT_EQ(missing.problem->message, "No such file or directory");
  // On POSIX the directory opens and the read fails; on Windows the open is denied, and
  // SystemReason gives the same message.
  const FileBytes folder = ReadFileBytes(directory.PathOf("folder"), 100);
  ASSERT_TRUE(folder.problem);
  EXPECT_EQ(folder.problem->message, "Is a directory");
}

TEST(ViewFiles, ReplacesAFileWhole) {
  ScopedTempDir directory;
  directory.Write("page.html", "old");
  EXPECT_FALSE(ReplaceFile(directory.PathOf("page.html"), "new\n\r\n"));
  EXPECT_EQ(directory.Read("page.html"), "new\n\r\n");

  const auto failed = ReplaceFile(directory.PathOf("none/page.html"), "new");
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->message, "No such file or directory");
  EXPECT_EQ(directory.List(), std::vector<std::string>{"page.html"});
}

TEST(ViewFiles, WritesThePiecesInOrder) {
  ScopedTempDir directory;
  EXPECT_FALSE(ReplaceFileWith(directory.PathOf("out"), [](const PieceWriter& write) {
    write("one,");
    // An empty piece adds nothing and does not end the file.
    write("");
    write(std::string(70000, 'x'));
    write(",two");
  }));
  EXPECT_EQ(directory.Read("out"), "one," + std::string(70000, 'x') + ",two");
}

// Once the new file is renamed or removed, a signal has nothing to remove:
// the name it held may be another file's by then.
TEST(ViewFiles, TheNewFileIsForgottenOnceRenamedOrRemoved) {
  ScopedTempDir directory;
  EXPECT_FALSE(ReplaceFile(directory.PathOf("page.html"), "new"));
  EXPECT_EQ(PathToRemoveOnSignal(), nullptr);

  directory.Write("taken/file", "");
  // The new file is made and filled beside the directory; only the last step, the rename, fails,
  // so this takes the path that removes it.
  const auto failed = ReplaceFile(directory.PathOf("taken"), "new");  // a directory
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->message, "Is a directory");
  EXPECT_EQ(PathToRemoveOnSignal(), nullptr);
  EXPECT_EQ(directory.List(), (std::vector<std::string>{"page.html", "taken", "taken/file"}));
}

TEST(ViewFiles, SameFileIsOneExistingFileUnderTwoNames) {
  ScopedTempDir directory;
  directory.Write("page.html", "a");
  directory.Write("other.html", "a");
  const std::string page = directory.PathOf("page.html");
  struct Case {
    std::string second;
    bool same;
  };
  const Case cases[] = {
      {page, true},
      {(directory.Path() / "." / "page.html").string(), true},
      {directory.PathOf("other.html"), false},
      {directory.PathOf("none"), false},
  };
  for (const Case& sameness : cases) {
    EXPECT_EQ(SameFile(page, sameness.second), sameness.same) << sameness.second;
  }
  // Equal paths are not enough: with no file there, no identity can be read to compare.
  EXPECT_FALSE(SameFile(directory.PathOf("none"), directory.PathOf("none")));
}

}  // namespace
}  // namespace karvo::view
