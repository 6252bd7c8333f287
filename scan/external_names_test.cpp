/*
 * Fills a table to one short of its capacity, checks first entries, a repeat and misses, then uses
 * the last place for an empty name; a table of no capacity is searched too.
 */
#include "scan/external_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace karvo::scan {
namespace {

TEST(ExternalNames, FindsEachNameAddedAndKeepsItsFirstEntry) {
  // Enough names that their slots collide and wrap around the table.
  std::vector<std::string> names;
  names.reserve(1000);
  for (int i = 0; i < 1000; ++i) names.push_back("PROC" + std::to_string(i));
  // The extra place is for the empty name added at the end; a capacity of 1001 gives 2048 slots.
  ExternalNames table(names.size() + 1);
  for (std::uint32_t i = 0; i < names.size(); ++i) {
    const auto [entry, added] = table.TryAdd(names[i], ExternalName{i, Location{i, 1, 1}});
    EXPECT_TRUE(added);
    EXPECT_EQ(entry->procedure, i);
  }
  const auto [again, added] = table.TryAdd(names[7], ExternalName{999999, Location{}});
  EXPECT_FALSE(added);
  EXPECT_EQ(again->procedure, 7U) << "the first entry of a name is kept";
  for (std::uint32_t i = 0; i < names.size(); ++i) {
    const ExternalName* found = table.Find(names[i]);
    ASSERT_NE(found, nullptr) << names[i];
    EXPECT_EQ(found->procedure, i);
    EXPECT_EQ(found->at.file, i);
  }
  // PROC1000 is one past the last name added.
  for (const char* missing : {"", "PROC", "PROC1000", "proc1", "PROC01"}) {
    EXPECT_EQ(table.Find(missing), nullptr) << missing;
  }
  EXPECT_TRUE(table.TryAdd("", ExternalName{5, Location{}}).second) << "an empty name is a name";
  EXPECT_EQ(table.Find("")->procedure, 5U);
}

TEST(ExternalNames, AnEmptyTableFindsNothing) {
  // Capacity 0 still makes 8 empty slots, so the probe has one to stop at.
  const ExternalNames table(0);
  EXPECT_EQ(table.Find("MAIN"), nullptr);
}

}  // namespace
}  // namespace karvo::scan
