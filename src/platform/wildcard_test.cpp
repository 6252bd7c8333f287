/*
 * Runs a table of patterns and names through the matcher, covering both wildcards, letter case,
 * missing extensions and names with several dots.
 */
#include "platform/wildcard.h"

#include <gtest/gtest.h>

namespace karvo {
namespace {

TEST(MatchesShortName, MatchesNameAndExtensionSeparately) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // In "*X.PL1" the "X" is never looked at, so "PROG.PL1" matches. A lone "*" has an empty
  // extension, which "PL1" does not fit. "a.b.c" splits into "a.b" and "c", so "A.*" fails on the
  // name half while "A.B.*" and "A*.*" match.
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

}  // namespace
}  // namespace karvo
