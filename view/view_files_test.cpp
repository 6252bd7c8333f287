#include "view/view_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/signal_cleanup.h"
#include "program_run.h"

namespace karvo::view {
namespace {

using karvo::testing::ScopedTempDir;

TEST(ViewFiles, ReadsAtMostOneByteMoreThanTheLimit) {
  ScopedTempDir directory;
  directory.Write("big", std::string(40000, 'x'));
  const std::string path = (directory.Path() / "big").string();
  EXPECT_EQ(ReadFileBytes(path, 100).bytes.size(), 101U);
  EXPECT_EQ(ReadFileBytes(path, 50000).bytes.size(), 40000U);
  const FileBytes missing = ReadFileBytes((directory.Path() / "none").string(), 100);
  ASSERT_TRUE(missing.problem);
  EXPECT_EQ(missing.problem->message, "No such file or directory");
}

TEST(ViewFiles, ReplacesAFileWholeAsAnOrdinaryFile) {
  ScopedTempDir directory;
  directory.Write("page.html", "old");
  const std::string path = (directory.Path() / "page.html").string();
  const mode_t mask = umask(022);
  EXPECT_FALSE(ReplaceFile(path, "new"));
  umask(mask);
  EXPECT_EQ(directory.Read("page.html"), "new");
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644U);

  const auto failed = ReplaceFile((directory.Path() / "none" / "page.html").string(), "new");
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->message, "No such file or directory");
  EXPECT_EQ(directory.List(), std::vector<std::string>{"page.html"});
  EXPECT_TRUE(SameFile(path, (directory.Path() / "." / "page.html").string()));
}

// A SIGTERM that comes while the new file is being written: the file-size
// limit stops the writing with SIGXFSZ, whose handler raises it.
void TerminateOnFileSizeLimit(int) { std::raise(SIGTERM); }

TEST(ViewFiles, ASignalWhileTheFileIsWrittenRemovesTheNewFile) {
  ScopedTempDir directory;
  directory.Write("page.html", "old");
  const std::string path = directory.PathOf("page.html");
  EXPECT_EXIT(
      {
        InstallSignalCleanup();
        std::signal(SIGXFSZ, TerminateOnFileSizeLimit);
        rlimit limit{};
        if (getrlimit(RLIMIT_FSIZE, &limit) != 0) std::abort();
        limit.rlim_cur = 1024;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::abort();
        ReplaceFile(path, std::string(std::size_t{64} * 1024, 'x'));
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(directory.List(), std::vector<std::string>{"page.html"});
  EXPECT_EQ(directory.Read("page.html"), "old");
}

// Once the new file is renamed or removed, a signal has nothing to remove:
// the name it held may be another file's by then.
TEST(ViewFiles, TheNewFileIsForgottenOnceRenamedOrRemoved) {
  ScopedTempDir directory;
  EXPECT_FALSE(ReplaceFile(directory.PathOf("page.html"), "new"));
  EXPECT_EQ(PathToRemoveOnSignal(), nullptr);

  directory.Write("taken/file", "");
  const auto failed = ReplaceFile(directory.PathOf("taken"), "new");  // a directory
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->message, "Is a directory");
  EXPECT_EQ(PathToRemoveOnSignal(), nullptr);
  EXPECT_EQ(directory.List(), (std::vector<std::string>{"page.html", "taken", "taken/file"}));
}

}  // namespace
}  // namespace karvo::view
