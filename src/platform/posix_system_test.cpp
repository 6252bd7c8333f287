#include "platform/posix_system.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// Names beginning with "." are hidden; bytes above 127 come after the letters.
TEST(PosixSearch, FindsRegularFilesAndLinksToThemOnly) {
  ScopedTempDir dir;
  dir.Write("B.PL1", "");
  dir.Write("b.PL1", "");
  dir.Write("\xC4.PL1", "");
  dir.Write(".HIDDEN.PL1", "");
  fs::create_directory(dir.PathOf("D.PL1"));
  fs::create_symlink(dir.PathOf("NOWHERE"), dir.PathOf("E.PL1"));
  fs::create_symlink(dir.PathOf("B.PL1"), dir.PathOf("L.PL1"));
  PosixSystem system;

  const SearchResult result = SearchAll(system, dir.Path().string() + "/*.PL1");
  EXPECT_EQ(result.names, (std::vector<std::string>{"B.PL1", "L.PL1", "b.PL1", "\xC4.PL1"}));
  EXPECT_EQ(result.end, SearchStep::kNoMore);
}

TEST(PosixSource, OpenGivesAStatusForWhatCannotBeRead) {
  ScopedTempDir dir;
  fs::create_directory(dir.PathOf("DIR.PL1"));
  ASSERT_EQ(mkfifo(dir.PathOf("FIFO.PL1").c_str(), 0600), 0);
  struct Case {
    const char* name;
    const char* status;
  };
  const Case cases[] = {{"MISSING.PL1", "35"}, {"DIR.PL1", "30"}, {"FIFO.PL1", "30"}};
  PosixSystem system;
  for (const Case& c : cases) {
    EXPECT_EQ(system.OpenSource(0, dir.PathOf(c.name)).View(), c.status) << "case: " << c.name;
  }
}

// The user and group that a root run of the tests drops to: nobody, nogroup.
constexpr uid_t kUnprivilegedId = 65534;

// The status of opening the file in a child process that first drops to the
// unprivileged user, since root opens every file whatever its permissions.
// The child hands the status back through a pipe.
std::string OpenStatusInUnprivilegedChild(const std::string& path) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    std::string answer = "could not drop privileges";
    if (setgroups(0, nullptr) == 0 && setgid(kUnprivilegedId) == 0 &&
        setuid(kUnprivilegedId) == 0) {
      PosixSystem system;
      answer = system.OpenSource(0, path).View();
    }
    const bool handed =
        write(pipeEnds[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
    _exit(handed ? 0 : 1);
  }
  close(pipeEnds[1]);
  std::string answer;
  char buffer[64];
  ssize_t got;
  while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) answer.append(buffer, got);
  close(pipeEnds[0]);
  waitpid(child, nullptr, 0);
  return answer;
}

// The status of opening the file as a user without special privileges.
std::string OpenStatusWithoutPrivileges(const std::string& path) {
  if (geteuid() == 0) return OpenStatusInUnprivilegedChild(path);
  PosixSystem system;
  return std::string(system.OpenSource(0, path).View());
}

TEST(PosixSource, UnreadableFileIs37) {
  ScopedTempDir dir;
  // The unprivileged user must reach the files: the directory is opened for
  // traversal, and a readable file beside the locked one proves it.
  fs::permissions(dir.Path(),
                  fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  dir.Write("OPEN.PL1", "X");
  fs::permissions(dir.PathOf("OPEN.PL1"),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  dir.Write("LOCKED.PL1", "X");
  fs::permissions(dir.PathOf("LOCKED.PL1"), fs::perms::none);

  EXPECT_EQ(OpenStatusWithoutPrivileges(dir.PathOf("OPEN.PL1")), "00");
  EXPECT_EQ(OpenStatusWithoutPrivileges(dir.PathOf("LOCKED.PL1")), "37");
}

// mkstemp creates the temporary file for its owner alone; the report is an
// ordinary file, as the file-creation mask has it.
TEST(PosixReport, CommittedReportHasTheModeOfAnOrdinaryFile) {
  ScopedTempDir dir;
  PosixSystem system;
  ASSERT_TRUE(system.CreateReport(dir.PathOf("R.XRF")));
  ASSERT_TRUE(system.CommitReport());

  const mode_t mask = umask(0);
  umask(mask);
  struct stat info {};
  ASSERT_EQ(stat(dir.PathOf("R.XRF").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

}  // namespace
}  // namespace karvo
