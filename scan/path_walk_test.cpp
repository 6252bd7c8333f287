/*
 * Runs WalkPaths over small trees written into a temporary directory, and WantedName and
 * WantedExtension over names alone. Tests that expect no failure go through Found, which cuts the
 * directory's own path off the results; the others call WalkPaths themselves to look at failures
 * or to set the number of threads.
 */
#include "scan/path_walk.h"

#include <gtest/gtest.h>

#include "scoped_temp_dir.h"

namespace karvo::scan {
namespace {

using karvo::testing::ScopedTempDir;

namespace fs = std::filesystem;

const std::vector<std::string> kDefaultExtensions = {"pli", "pl1", "plx", "pls"};

class PathWalk : public ::testing::Test {
 protected:
  // The test's directory as a PATH, and the files found, shown relative to it.
  std::vector<std::string> Found(const std::vector<std::string>& relativePaths,
                                 const std::vector<std::string>& extensions = kDefaultExtensions) {
    std::vector<std::string> paths;
    paths.reserve(relativePaths.size());
    for (const std::string& path : relativePaths) paths.push_back(Root() + path);
    WalkResult result = WalkPaths(paths, extensions);
    // A failure fails the test here, so a test that expects one cannot use Found.
    EXPECT_TRUE(result.failures.empty());
    // Every path starts with the same root, so cutting it off leaves the order as WalkPaths made
    // it.
    for (std::string& file : result.files) file.erase(0, Root().size());
    return result.files;
  }
  std::string Root() const { return directory.Path().generic_string() + '/'; }

  ScopedTempDir directory;
};

TEST(WantedName, TellsTheExtensionAsAPathDoes) {
  struct Case {
    const char* name;
    bool wanted;
  };
  // Only what follows the last dot counts, so "x.pli.bak" is a bak file; a dot that comes first or
  // last gives no extension, which rules out ".pli", "x." and "..".
  const Case cases[] = {{"A.PLI", true},  {"a.pli", true},      {"x.Pl1", true}, {"a.b.pls", true},
                        {".pli", false},  {"x.", false},        {"x", false},    {"pli", false},
                        {"x.txt", false}, {"x.pli.bak", false}, {"..", false},   {"x.plii", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(WantedName(c.name, kDefaultExtensions), c.wanted) << c.name;
    EXPECT_EQ(WantedExtension(fs::path("dir") / c.name, kDefaultExtensions), c.wanted) << c.name;
  }
}

TEST_F(PathWalk, WalksDirectoriesForTheExtensionsInByteOrderOfThePaths) {
  for (const char* file :
       {"src/b.pli", "src/A.PL1", "src/a-b.Pls", "src/a/deep/x.plx", "src/a.b/q.pli", "src/a0.pli",
        "src/notes.txt", "src/pli", "src/.pli", "src/x.pli.bak", "src/Z.PLI"}) {
    directory.Write(file, "X: PROC; END;\n");
  }
  // By the bytes of the whole path: '-' and '.' sort before the '/' after
  // the directory a, and '0' after it; upper case before lower.
  EXPECT_EQ(Found({"src"}),
            (std::vector<std::string>{"src/A.PL1", "src/Z.PLI", "src/a-b.Pls", "src/a.b/q.pli",
                                      "src/a/deep/x.plx", "src/a0.pli", "src/b.pli"}));
  EXPECT_EQ(Found({"src/"}), Found({"src"})) << "a trailing / is not doubled";
  // Case is ignored in the wanted extensions too: "TXT" finds notes.txt.
  EXPECT_EQ(Found({"src"}, {"TXT", "bak"}),
            (std::vector<std::string>{"src/notes.txt", "src/x.pli.bak"}));
}

TEST_F(PathWalk, FindsTheSameFilesWalkingSubdirectoriesSideBySide) {
  // The directories a and a-b sort around the file a.pli: a-b/z.pli, a.pli, a/b/y.pli, a/x.pli.
  // What each subdirectory gives must therefore be joined in at its own place among the files,
  // whichever thread ends first.
  for (const char* file : {"src/a.pli", "src/a/x.pli", "src/a/b/y.pli", "src/a-b/z.pli",
                           "src/c/d/e/f.pli", "src/c/g.pli", "src/c.pli", "src/h/i.pli"}) {
    directory.Write(file, "");
  }
  const WalkResult alone = WalkPaths({Root() + "src"}, kDefaultExtensions, 1);
  const WalkResult sideBySide = WalkPaths({Root() + "src"}, kDefaultExtensions, 4);
  // The count is checked as well, since two walks that both missed a file would still be equal.
  EXPECT_EQ(alone.files.size(), 8U);
  EXPECT_EQ(sideBySide.files, alone.files);
}

TEST_F(PathWalk, TakesANamedFileWhateverItsExtensionAndEachFileOnce) {
  directory.Write("src/a.pli", "");
  directory.Write("src/notes.txt", "");
  // src/a.pli is found by the walk and by its name; the paths of several PATHs are sorted together
  // so that the two stand side by side and one is dropped. notes.txt comes only from being named.
  EXPECT_EQ(Found({"src/notes.txt", "src", "src/a.pli"}),
            (std::vector<std::string>{"src/a.pli", "src/notes.txt"}));
}

TEST_F(PathWalk, ReportsAMissingPathAndWalksTheRest) {
  directory.Write("src/a.pli", "");
  const WalkResult result = WalkPaths({Root() + "nothing", Root() + "src"}, kDefaultExtensions);
  EXPECT_EQ(result.files, (std::vector<std::string>{Root() + "src/a.pli"}));
  ASSERT_EQ(result.failures.size(), 1U);
  EXPECT_EQ(result.failures[0].path, Root() + "nothing");
  EXPECT_EQ(result.failures[0].reason,
            std::make_error_code(std::errc::no_such_file_or_directory).message());
}

TEST_F(PathWalk, DoesNotFollowALinkToADirectory) {
  directory.Write("src/a.pli", "");
  std::error_code error;
  // The link leads back to the directory that holds it: followed, it would give src/loop/a.pli and
  // so on, level after level.
  fs::create_directory_symlink(directory.Path() / "src", directory.Path() / "src" / "loop", error);
  if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
  EXPECT_EQ(Found({"src"}), (std::vector<std::string>{"src/a.pli"}));
}

}  // namespace
}  // namespace karvo::scan
