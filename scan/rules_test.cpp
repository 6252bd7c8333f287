/*
 * Checks the rule table through its public functions: ids to enum values and back, texts that are
 * present and ids that are distinct, and the level a finding takes from its rule. The expected ids
 * and levels are written out again here, so changing one in the table fails a test until both
 * places agree.
 */
#include "scan/rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace karvo::scan {
namespace {

TEST(Rules, EachIdFindsItsOwnRuleWithItsLevel) {
  const struct {
    const char* id;
    RuleId rule;
    Level level;
  } cases[] = {
      {"external-call", RuleId::kExternalCall, Level::kNote},
      {"dynamic-call", RuleId::kDynamicCall, Level::kNote},
      {"unused-procedure", RuleId::kUnusedProcedure, Level::kNote},
      {"call-cycle", RuleId::kCallCycle, Level::kNote},
      {"duplicate-external", RuleId::kDuplicateExternal, Level::kWarning},
      {"include-not-found", RuleId::kIncludeNotFound, Level::kNote},
      {"include-cycle", RuleId::kIncludeCycle, Level::kWarning},
      {"unterminated", RuleId::kUnterminated, Level::kWarning},
      {"not-text", RuleId::kNotText, Level::kWarning},
      {"include-limit", RuleId::kIncludeLimit, Level::kWarning},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // An id that resolves wrongly ends the test here, as the checks below would say nothing about
    // it.
    ASSERT_EQ(FindRule(c.id), c.rule);
    EXPECT_EQ(RuleOf(c.rule).rule, c.rule);
    EXPECT_EQ(RuleOf(c.rule).id, c.id);
    EXPECT_EQ(RuleOf(c.rule).level, c.level);
  }
}

TEST(Rules, UnknownOrMiscasedIdsFindNothing) {
  // Near misses of real ids: wrong case, a prefix, a trailing space and the tail of "call-cycle".
  for (const char* id : {"", "External-Call", "external", "external-call ", "cycle"}) {
    EXPECT_FALSE(FindRule(id)) << '"' << id << '"';
  }
}

TEST(Rules, EveryRuleHasADistinctIdAndAllThreeTexts) {
  std::set<std::string_view> ids;
  for (const Rule& rule : AllRules()) {
    SCOPED_TRACE(std::string(rule.id));
    // insert gives false as second when the id is already in the set.
    EXPECT_TRUE(ids.insert(rule.id).second);
    EXPECT_FALSE(rule.shortDescription.empty());
    EXPECT_FALSE(rule.fullDescription.empty());
    EXPECT_FALSE(rule.help.empty());
    EXPECT_NE(rule.shortDescription, rule.fullDescription);
  }
}

TEST(Rules, AFindingCarriesItsRulesIdAndLevel) {
  const Finding finding =
      MakeFinding(RuleId::kIncludeCycle, Location{2, 7, 11}, "message text", "MEMBER");
  EXPECT_EQ(finding.rule, RuleId::kIncludeCycle);
  EXPECT_EQ(finding.level, Level::kWarning);
  // The outer parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(finding.at, (Location{2, 7, 11}));
  EXPECT_EQ(finding.message, "message text");
  EXPECT_EQ(finding.subject, "MEMBER");
}

}  // namespace
}  // namespace karvo::scan
