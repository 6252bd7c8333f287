/*
 * Checks that ranking gives each entry in use the place of its name among the distinct names, and
 * that the column names follow the same order. A test calls Enter to clear and fill the table, may
 * then alter counts or columns, calls Rank and reads both objects back. Small tables have
 * written-out ranks; the full table is checked against a separately sorted list.
 */
#include "xref/name_ranking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace karvo {
namespace {

struct Ranking {
  std::unique_ptr<RunTables> tables = std::make_unique<RunTables>();
  std::unique_ptr<Resolution> resolution = std::make_unique<Resolution>();

  void Enter(const std::vector<std::string>& names) {
    ClearRunTables(*tables);
    for (const std::string& name : names) {
      // Entries are numbered from 1, so the count is raised before it picks the entry.
      tables->Call(++tables->externalEntryCount).extName.Assign(name);
    }
  }
  void Rank() { RankExternalNames(*tables, *resolution); }
};

TEST(RankExternalNames, RanksDenseInUnsignedByteOrderOfTheBlankPaddedNames) {
  struct Case {
    const char* label;
    std::vector<std::string> names;  // in entry order
    std::vector<std::uint32_t> ranks;
    std::vector<std::string> columns;
  };
  // In the first case entry 2 sorts first and entries 1 and 3 share SUBB, giving 2, 1, 2. A blank
  // is below both 1 and C, so AB comes before AB1 and ABC. \200 is the byte 0x80, which a signed
  // comparison would put before Z.
  const Case cases[] = {
      {"repeated name", {"SUBB", "SUBA", "SUBB"}, {2, 1, 2}, {"SUBA", "SUBB"}},
      {"upper case first", {"x", "X"}, {2, 1}, {"X", "x"}},
      {"blank padding below digits", {"AB", "ABC", "AB1"}, {1, 3, 2}, {"AB", "AB1", "ABC"}},
      {"one name many times", {"P", "P", "P", "Q"}, {1, 1, 1, 2}, {"P", "Q"}},
      {"same set, other order", {"Q", "P", "P", "P"}, {2, 1, 1, 1}, {"P", "Q"}},
      {"byte above 0x7F", {"\200A", "z", "Z"}, {3, 2, 1}, {"Z", "z", "\200A"}},
      {"8 characters", {"ABCDEFGH", "ABCDEFG"}, {2, 1}, {"ABCDEFG", "ABCDEFGH"}},
  };
  for (const Case& c : cases) {
    Ranking ranking;
    ranking.Enter(c.names);
    ranking.Rank();
    ASSERT_EQ(ranking.resolution->distinctNameCount, c.columns.size()) << "case: " << c.label;
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      EXPECT_EQ(ranking.tables->Call(static_cast<std::uint16_t>(i + 1)).nameRank, c.ranks[i])
          << "case: " << c.label << ", entry " << i + 1;
    }
    for (std::size_t i = 0; i < c.columns.size(); ++i) {
      EXPECT_EQ(ranking.resolution->columnNames[i].View(), Text<8>(c.columns[i]).View())
          << "case: " << c.label << ", column " << i + 1;
    }
  }
}

TEST(RankExternalNames, EntriesBehindTheOnesInUseAreLeftAlone) {
  Ranking ranking;
  ranking.Enter({"B", "A", "AAA"});
  // AAA stays in entry 3 but is out of use. It sorts between A and B, so ranking it too would give
  // B rank 3 and overwrite the third column name.
  ranking.tables->externalEntryCount = 2;
  ranking.resolution->columnNames[2].Assign("KEEP");
  ranking.Rank();
  EXPECT_EQ(ranking.resolution->distinctNameCount, 2);
  EXPECT_EQ(ranking.tables->Call(1).nameRank, 2u);
  EXPECT_EQ(ranking.tables->Call(2).nameRank, 1u);
  EXPECT_EQ(ranking.tables->Call(3).nameRank, 0u);
  EXPECT_EQ(ranking.resolution->columnNames[0].View(), Text<8>("A").View());
  EXPECT_EQ(ranking.resolution->columnNames[2].View(), Text<8>("KEEP").View());
}

TEST(RankExternalNames, NoEntriesGiveNoColumns) {
  Ranking ranking;
  ranking.Enter({"A"});
  ranking.tables->externalEntryCount = 0;
  // A count left from an earlier ranking must go back to 0 even with nothing to rank.
  ranking.resolution->distinctNameCount = 7;
  ranking.resolution->columnNames[0].Assign("KEEP");
  ranking.Rank();
  EXPECT_EQ(ranking.resolution->distinctNameCount, 0);
  EXPECT_EQ(ranking.tables->Call(1).nameRank, 0u);
  EXPECT_EQ(ranking.resolution->columnNames[0].View(), Text<8>("KEEP").View());
}

// Letters of k, lowest base-26 digit first, trailing "A"s dropped: distinct
// names of one to three characters whose order is not the order of k.
std::string NameOf(std::uint32_t k) {
  std::string name;
  for (int digit = 0; digit < 3; ++digit, k /= 26) name.push_back(static_cast<char>('A' + k % 26));
  // For k = 26 the digits are A, B, A, giving AB, which sorts before B, the name of k = 1.
  name.erase(name.find_last_not_of('A') + 1);
  return name;
}

TEST(RankExternalNames, FullTableOfDistinctNamesRanksEachByItsPlaceInNameOrder) {
  std::vector<std::string> names;
  for (std::uint32_t e = 0; e < kExternalCallCapacity; ++e) {
    // With 4000 entries, 1237 shares no factor with the capacity, so each k from 1 to 4000 occurs
    // once, in scattered order: 12, 1249, 2486.
    names.push_back(NameOf((e * 1237 + 11) % kExternalCallCapacity + 1));
  }
  std::vector<std::string> sorted;
  sorted.reserve(names.size());
  for (const std::string& name : names) sorted.emplace_back(Text<8>(name).View());
  std::sort(sorted.begin(), sorted.end());  // byte order of unsigned chars, blank padded

  Ranking ranking;
  ranking.Enter(names);
  ranking.Rank();
  ASSERT_EQ(ranking.resolution->distinctNameCount, kExternalCallCapacity);
  for (std::uint16_t e = 1; e <= kExternalCallCapacity; ++e) {
    const std::string padded(Text<8>(names[e - 1]).View());
    // The names are distinct, so the lower bound is the name's own place, counted from 0.
    const auto place = std::lower_bound(sorted.begin(), sorted.end(), padded) - sorted.begin();
    ASSERT_EQ(ranking.tables->Call(e).nameRank, place + 1u) << "name " << names[e - 1];
  }
  for (std::size_t c = 0; c < sorted.size(); ++c) {
    ASSERT_EQ(ranking.resolution->columnNames[c].View(), sorted[c]) << "column " << c + 1;
  }
}

}  // namespace
}  // namespace karvo
