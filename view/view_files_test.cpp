#include "view/view_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace karvo::view
