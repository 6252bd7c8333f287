/*
 * Runs the member search, the path joining and the file identity against real files in a scratch
 * directory. Each test builds its own tree and its own finder, and writes the files before the
 * first search, since a finder lists a directory once and keeps that listing. Results are compared
 * as strings, so expected paths start from the root in generic form, the / separated form in which
 * the finder joins.
 */
#include "scan/include_finder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "scoped_temp_dir.h"

namespace karvo::scan {
namespace {

using karvo::testing::ScopedTempDir;

struct FinderCase {
  const char* what;
  /// Files under the test directory: own/ holds the including file,
  /// inc1/ and inc2/ are the include directories, in this order.
  std::vector<std::string> files;
  const char* member;
  /// The file found, relative to the test directory; empty for none.
  std::string found;
  std::vector<std::string> extensions = {"inc", "cpy", "pli", "pl1"};
};

class MemberSearch : public ::testing::TestWithParam<FinderCase> {};

TEST_P(MemberSearch, LooksInTheIncludingDirectoryThenInEachIncludeDirectory) {
  const FinderCase& c = GetParam();
  ScopedTempDir directory;
  const std::string root = directory.Path().generic_string();
  // The search takes only the directory of this path and never opens the file.
  directory.Write("own/main.pli", "");
  for (const std::string& file : c.files) directory.Write(file, "");
  // Where the file system folds case (Windows), two names that differ only
  // in case are one file, whose name is the first one written.
  for (const std::string& file : c.files) {
    const std::filesystem::path written = directory.Path() / file;
    bool listed = false;
    // Asks the listing, not whether the path exists: where case is folded, own/DEFS.inc exists
    // even if it is listed as defs.inc.
    for (const auto& entry : std::filesystem::directory_iterator(written.parent_path())) {
      listed = listed || entry.path().filename() == written.filename();
    }
    if (!listed) GTEST_SKIP() << c.what << ": the file system folds case";
  }
  // The second directory ends in / on purpose: joining must not double it, or the path found in
  // inc2 would differ from the one expected.
  IncludeFinder finder({root + "/inc1", root + "/inc2/"}, c.extensions);
  const std::optional<std::string> found = finder.Find(c.member, root + "/own/main.pli");
  EXPECT_EQ(found.value_or(""), c.found.empty() ? "" : root + "/" + c.found) << c.what;
}

// The cases pin the nesting of the search: directory first, then candidate name, then same case
// before folded case. So inc1/Defs.Cpy wins over inc2/defs.inc although inc stands before cpy, as
// every extension is tried in inc1 before inc2 is looked at. Of dEFS.inc and Defs.inc the second
// is taken, because D sorts before d in bytes.
INSTANTIATE_TEST_SUITE_P(
    Members, MemberSearch,
    ::testing::Values(
        FinderCase{
            "own directory first", {"own/defs.inc", "inc1/defs.inc"}, "DEFS", "own/defs.inc"},
        FinderCase{"then each include directory in order",
                   {"inc2/defs.inc", "inc1/Defs.Cpy"},
                   "DEFS",
                   "inc1/Defs.Cpy"},
        FinderCase{"a later directory", {"inc2/DEFS.PL1"}, "DEFS", "inc2/DEFS.PL1"},
        FinderCase{"the name as it stands before any extension",
                   {"own/defs.inc", "own/defs"},
                   "DEFS",
                   "own/defs"},
        FinderCase{
            "extensions in their order", {"own/defs.pli", "own/defs.cpy"}, "DEFS", "own/defs.cpy"},
        FinderCase{"the same case before another",
                   {"own/defs.inc", "own/DEFS.inc"},
                   "DEFS.inc",
                   "own/DEFS.inc"},
        FinderCase{"of names differing in case only, the first in byte order",
                   {"own/dEFS.inc", "own/Defs.inc"},
                   "DEFS",
                   "own/Defs.inc"},
        FinderCase{"a literal with its directory",
                   {"own/sub/Fields.inc"},
                   "sub/fields",
                   "own/sub/Fields.inc"},
        FinderCase{"the extensions given",
                   {"own/defs.mac", "own/defs.inc"},
                   "DEFS",
                   "own/defs.mac",
                   {"mac"}},
        FinderCase{"a directory is no member", {"own/defs.inc/x"}, "DEFS", ""},
        FinderCase{"nowhere", {"other/defs.inc"}, "DEFS", ""}));

TEST(MemberSearch, ShowsPathsJoinedAsTheIncludingFileIsShown) {
  ScopedTempDir directory;
  directory.Write("main.pli", "");
  directory.Write("defs.inc", "");
  const std::string root = directory.Path().generic_string();
  IncludeFinder finder({}, {"inc"});
  EXPECT_EQ(finder.Find("DEFS", root + "/main.pli"), root + "/defs.inc");
  // An empty directory must add no /, which would turn a relative path into an absolute one.
  EXPECT_EQ(JoinPath("", "defs.inc"), "defs.inc");
  EXPECT_EQ(JoinPath("/", "defs.inc"), "/defs.inc");
  EXPECT_EQ(JoinPath("inc/", "defs.inc"), "inc/defs.inc");
}

TEST(MemberSearch, OneFinderServesThreadsAtOnce) {
  ScopedTempDir directory;
  directory.Write("main.pli", "");
  for (const char* name : {"a.inc", "b.inc", "c.inc", "d.inc"}) directory.Write(name, "");
  const std::string root = directory.Path().generic_string();
  IncludeFinder finder({}, {"inc"});
  // Sized before any thread starts, so each thread fills an element of its own and needs no lock
  // for it.
  std::vector<std::vector<std::optional<std::string>>> found(8);
  std::vector<std::thread> threads;
  threads.reserve(found.size());
  for (auto& mine : found) {
    // mine is itself a reference, so the capture reaches the element of found and stays valid when
    // the loop moves on.
    threads.emplace_back([&] {
      for (const char* member : {"A", "B", "C", "D", "E"}) {
        mine.push_back(finder.Find(member, root + "/main.pli"));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  // No file matches E, so every thread must also get the kept answer that there is none.
  const std::vector<std::optional<std::string>> expected = {
      root + "/a.inc", root + "/b.inc", root + "/c.inc", root + "/d.inc", std::nullopt};
  for (const auto& mine : found) EXPECT_EQ(mine, expected);
}

TEST(FileIdentity, IsTheCanonicalPathOfTheFileHoweverItIsNamed) {
  namespace fs = std::filesystem;
  ScopedTempDir directory;
  const std::string root = directory.Path().generic_string();
  directory.Write("src/a.pli", "");
  directory.Write("src/sub/b.pli", "");
  const std::string canonical = fs::canonical(directory.Path() / "src" / "a.pli").generic_string();
  IncludeFinder finder({}, {});
  std::vector<std::string> names = {root + "/src/a.pli", root + "/src/sub/../a.pli",
                                    root + "/src/./a.pli", root + "//src/a.pli"};
  std::error_code error;
  // Creating links may be refused; the linked names join the list only if both links were made,
  // and the other four are checked regardless.
  fs::create_directory_symlink(directory.Path() / "src", directory.Path() / "linked", error);
  if (!error) fs::create_symlink(directory.Path() / "src" / "a.pli", directory.Path() / "a", error);
  if (!error) names.insert(names.end(), {root + "/linked/a.pli", root + "/a"});
  for (const std::string& name : names) {
    EXPECT_EQ(finder.IdentityOf(name), canonical) << name;
    // The shortcut through kept directories must agree with the library resolving the whole path.
    EXPECT_EQ(finder.IdentityOf(name), fs::weakly_canonical(name).generic_string()) << name;
  }
  EXPECT_NE(finder.IdentityOf(root + "/src/sub/b.pli"), canonical);
  // Where the parent src/missing/.. has no canonical path, the identity falls back on resolving
  // the path as a whole.
  EXPECT_EQ(finder.IdentityOf(root + "/src/missing/../x.pli"),
            fs::weakly_canonical(root + "/src/missing/../x.pli").generic_string())
      << "a path through a missing directory";
}

}  // namespace
}  // namespace karvo::scan
