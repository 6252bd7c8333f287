#include "scan/name_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace karvo::scan {
namespace {

TEST(NameList, GivesEachNameByItsNumber) {
  const std::vector<std::string> names = {"A", std::string(40, 'N'), "A_LONGER_NAME_THAN_SIXTEEN",
                                          "B"};
  NameList list;
  list.Reserve(2, 4);  // less room than the names take: the list still grows
  for (std::size_t n = 0; n < names.size(); ++n) EXPECT_EQ(list.Add(names[n]), n);
  ASSERT_EQ(list.size(), names.size());
  for (std::size_t n = 0; n < names.size(); ++n) EXPECT_EQ(list[n], names[n]);
}

TEST(NameTable, NumbersEachNameOnceAndFindsItAsTheTableGrows) {
  // Enough names that the table grows many times over and their slots
  // collide; some long enough to be no short string.
  std::vector<std::string> names;
  names.reserve(2000);
  for (int i = 0; i < 2000; ++i) {
    names.push_back(i % 3 == 0 ? "A_PROCEDURE_NAME_LONGER_THAN_16_" + std::to_string(i)
                               : "P" + std::to_string(i));
  }
  NameTable table;
  EXPECT_TRUE(table.empty());
  EXPECT_EQ(table.Find("P1"), NameTable::kNone) << "an empty table finds nothing";
  table.Reserve(4, 8);  // less room than the names take: the table still grows
  for (std::uint32_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(table.Add(names[i]), std::make_pair(i, true));
    EXPECT_EQ(table.Add(names[i / 2]), std::make_pair(i / 2, false)) << "a name added before";
  }
  ASSERT_EQ(table.size(), names.size());
  for (std::uint32_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(table.Find(names[i]), i) << names[i];
    EXPECT_EQ(table[i], names[i]);
  }
  EXPECT_EQ(table.Find("P"), NameTable::kNone);
  EXPECT_EQ(table.Find("P20000"), NameTable::kNone);
  EXPECT_EQ(table.Find(""), NameTable::kNone);
}

}  // namespace
}  // namespace karvo::scan
