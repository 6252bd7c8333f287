#include "platform/wildcard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace karvo {
namespace {

TEST(MatchesShortName, MatchesNameAndExtensionSeparately) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.*", "PROG.PL1", true},
      {"*.*", "NOEXT", true},
      {"*.*", "A.B.C", true},
      {"*", "NOEXT", true},
      {"*", "PROG.PL1", false},
      {"*X.PL1", "PROG.PL1", true},
      {"*X.PL1", "A.PL1", true},
      {"*X.PL1", "PROG.INC", false},
      {"PROG?.PL1", "PROG1.PL1", true},
      {"PROG?.PL1", "PROG.PL1", false},
      {"PROG?.PL1", "PROG12.PL1", false},
      {"*.PL1", "prog.pl1", true},
      {"prog.*", "PROG.PL1", true},
      {"?", "A", true},
      {"?", "", false},
      {"?", "AB", false},
      {"?.PL1", "A.PL1", true},
      {"*.C", "a.b.c", true},
      {"A.B.*", "a.b.c", true},
      {"A.*", "a.b.c", false},
      {"A*.*", "a.b.c", true},
      {"PROG.*", "PROG", true},
      {"PROG.PL1", "PROG.PL1", true},
      {"PROG.PL1", "PROG.PL11", false},
      {"PROG.PL1", "PROG.PL", false},
      {"PROG.PL1", "PROGX.PL1", false},
      {"PROG", "PROG.PL1", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesShortName(c.pattern, c.name), c.matches)
        << "case: " << c.pattern << " vs " << c.name;
  }
}

// Passes over names in an unsorted directory, as a search without a list
// of its names makes them, hand out every match once, in byte order.
TEST(NextMatchingName, PassesOverADirectoryHandOutTheMatchesInByteOrder) {
  const std::vector<std::string> directory = {"B.PL1", "X.INC", "a.pl1", "A.PL1", "AB.PL1"};
  std::vector<std::string> handedOut;
  std::string last;
  for (;;) {
    NextMatchingName next("*.PL1", last);
    for (const std::string& name : directory) {
      if (next.Beats(name)) next.Take(name);
    }
    if (next.Best().empty()) break;
    last = next.Best();
    handedOut.push_back(last);
  }
  EXPECT_EQ(handedOut, (std::vector<std::string>{"A.PL1", "AB.PL1", "B.PL1", "a.pl1"}));
}

}  // namespace
}  // namespace karvo
