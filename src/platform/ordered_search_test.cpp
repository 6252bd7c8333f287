/*
 * Runs OrderedSearch over a fixed list of names instead of a real directory, checking order,
 * restarts and failure. SearchAll drives a search until a step finds nothing and reports that last
 * step.
 */
#include "platform/ordered_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace karvo {
namespace {

// A directory that lists its names in no order, as directories do.
const char* const kUnsortedDirectory[] = {"B.PL1", "X.INC", "a.pl1", "A.PL1", "AB.PL1"};

bool PassOverUnsortedDirectory(const std::string& directory, NextMatchingName* next) {
  if (directory != "src/") return false;
  for (const char* name : kUnsortedDirectory) {
    if (next->Beats(name)) next->Take(name);
  }
  return true;
}

std::vector<std::string> SearchAll(const char* pattern, SearchStep* end) {
  OrderedSearch search(PassOverUnsortedDirectory);
  std::vector<std::string> names;
  std::string_view found;
  for (SearchStep step = search.Start(pattern, &found);; step = search.Continue(&found)) {
    if (step != SearchStep::kFound) {
      *end = step;
      return names;
    }
    // Copied, because found views the search's own storage, which the next successful step
    // overwrites.
    names.emplace_back(found);
  }
}

TEST(OrderedSearch, HandsOutEveryMatchOnceInByteOrder) {
  SearchStep end{};
  // "." (0x2E) sorts before "B" (0x42), so A.PL1 precedes AB.PL1; "a" (0x61) puts a.pl1 last,
  // though matching ignores case.
  EXPECT_EQ(SearchAll("src/*.PL1", &end),
            (std::vector<std::string>{"A.PL1", "AB.PL1", "B.PL1", "a.pl1"}));
  EXPECT_EQ(end, SearchStep::kNoMore);
  EXPECT_TRUE(SearchAll("src/*.CBL", &end).empty());
  EXPECT_EQ(end, SearchStep::kNoMore);
}

// A search started again, after one stopped midway or run to its end, hands
// out the names from the first one on.
TEST(OrderedSearch, StartAfterAnEarlierSearchBeginsWithTheFirstName) {
  // Four names match, so 1 and 2 steps stop midway, while the fifth step finds nothing above a.pl1
  // and gives kNoMore.
  for (const std::size_t stepsBefore : {1, 2, 5}) {
    OrderedSearch search(PassOverUnsortedDirectory);
    std::string_view found;
    SearchStep step = search.Start("src/*.PL1", &found);
    for (std::size_t i = 1; i < stepsBefore; ++i) step = search.Continue(&found);
    EXPECT_EQ(step, stepsBefore == 5 ? SearchStep::kNoMore : SearchStep::kFound);

    ASSERT_EQ(search.Start("src/*.PL1", &found), SearchStep::kFound) << stepsBefore << " steps";
    EXPECT_EQ(found, "A.PL1") << stepsBefore << " steps";
    ASSERT_EQ(search.Continue(&found), SearchStep::kFound) << stepsBefore << " steps";
    EXPECT_EQ(found, "AB.PL1") << stepsBefore << " steps";
  }
}

TEST(OrderedSearch, ADirectoryThatCannotBeReadFailsTheSearch) {
  SearchStep end{};
  EXPECT_TRUE(SearchAll("elsewhere/*.PL1", &end).empty());
  EXPECT_EQ(end, SearchStep::kFailed);
}

}  // namespace
}  // namespace karvo
