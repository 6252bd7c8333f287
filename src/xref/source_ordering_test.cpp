/*
 * Checks the order in which the source table ends and that each entry moves as a whole. Each case
 * fills a cleared table, sets how many entries are in use, sorts, and compares the listed entries
 * with the sources they must have come from.
 */
#include "xref/source_ordering.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace karvo {
namespace {

struct Source {
  std::string stem;
  std::string full;
};

TEST(SortSourceTable, OrdersByStemAndMovesWholeEntries) {
  struct Case {
    const char* label;
    std::vector<Source> sources;  // in table order
    std::uint16_t inUse;
    std::vector<std::size_t> order;  // indexes into sources, as the table ends
  };
  // In the lower case example, entry 1 takes ZETA and then ALPHA, which leaves zeta before ZETA;
  // entry 2 then swaps those two, giving 2, 1, 0.
  const Case cases[] = {
      {"no source", {{"B", "B.PL1"}}, 0, {0}},
      {"one source", {{"MAIN", "MAIN.PL1"}}, 1, {0}},
      {"reversed", {{"MAIN", "MAIN.PL1"}, {"CALC", "CALC"}, {"ALPHA", "ALPHA.X"}}, 3, {2, 1, 0}},
      // The exchange moves PROG.PL1 behind PROG.INC; a stable sort would not.
      {"equal stems as the exchange leaves them",
       {{"PROG", "PROG.PL1"}, {"PROG", "PROG.INC"}, {"ABC", "ABC.PL1"}},
       3,
       {2, 1, 0}},
      {"stems equal in 8 characters",
       {{"PROGRAM1", "PROGRAM1B.PL1"}, {"PROGRAM1", "PROGRAM1A.PL1"}},
       2,
       {0, 1}},
      {"lower case after upper case",
       {{"zeta", "zeta.pl1"}, {"ZETA", "ZETA.PL1"}, {"ALPHA", "ALPHA.PL1"}},
       3,
       {2, 1, 0}},
      {"entries behind the ones in use stay",
       {{"MAIN", "MAIN.PL1"}, {"CALC", "CALC.PL1"}, {"AAA", "AAA.PL1"}},
       2,
       {1, 0, 2}},
  };
  for (const Case& c : cases) {
    const auto tables = std::make_unique<RunTables>();
    ClearRunTables(*tables);
    for (std::size_t i = 1; i <= c.sources.size(); ++i) {
      SourceEntry& entry = tables->Source(static_cast<std::uint16_t>(i));
      entry.stemName.Assign(c.sources[i - 1].stem);
      entry.fullName.Assign(c.sources[i - 1].full);
      // The call numbers mark where an entry came from: the second source gets 20 and 25 and must
      // still carry them wherever it ends.
      entry.firstCall = static_cast<std::uint16_t>(10 * i);
      entry.lastCall = static_cast<std::uint16_t>(10 * i + 5);
    }
    // The count is set after all entries are filled, so a case can keep entries behind the ones in
    // use and see them untouched.
    tables->sourceCount = c.inUse;
    SortSourceTable(*tables);
    EXPECT_EQ(tables->sourceCount, c.inUse) << "case: " << c.label;
    for (std::size_t i = 1; i <= c.order.size(); ++i) {
      const std::size_t from = c.order[i - 1];
      const SourceEntry& entry = tables->Source(static_cast<std::uint16_t>(i));
      EXPECT_EQ(entry.stemName.View(), Text<8>(c.sources[from].stem).View())
          << "case: " << c.label << ", entry " << i;
      EXPECT_EQ(entry.fullName.View(), Text<15>(c.sources[from].full).View())
          << "case: " << c.label << ", entry " << i;
      EXPECT_EQ(entry.firstCall, 10 * (from + 1)) << "case: " << c.label << ", entry " << i;
      EXPECT_EQ(entry.lastCall, 10 * (from + 1) + 5) << "case: " << c.label << ", entry " << i;
    }
  }
}

}  // namespace
}  // namespace karvo
