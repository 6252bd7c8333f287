// What karvo-view's files do on POSIX systems alone: the new file's mode,
// and signals.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/signal_cleanup.h"
#include "scoped_temp_dir.h"
#include "view/view_files.h"

namespace karvo::view {
namespace {

using karvo::testing::ScopedTempDir;

// mkstemp makes a file for its owner alone; the output is an ordinary file.
TEST(ViewFilesPosix, TheNewFileHasTheModeOfAnOrdinaryFile) {
  ScopedTempDir directory;
  directory.Write("page.html", "old");
  const std::string path = directory.PathOf("page.html");
  const mode_t mask = umask(022);
  EXPECT_FALSE(ReplaceFile(path, "new"));
  umask(mask);
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644U);
}

// A SIGTERM that comes while the new file is being written: the file-size
// limit stops the writing with SIGXFSZ, whose handler raises it.
void TerminateOnFileSizeLimit(int) { std::raise(SIGTERM); }

TEST(ViewFilesPosix, ASignalWhileTheFileIsWrittenRemovesTheNewFile) {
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

}  // namespace
}  // namespace karvo::view
