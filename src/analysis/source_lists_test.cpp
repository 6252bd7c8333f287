/*
 * Checks the per-source lists and the insertion into the shared table of external calls, all in
 * memory and without any source text. The list tests fill both lists to capacity and probe name
 * comparison and line reduction. The fixture tests start from cleared run tables, insert calls
 * source by source, then read back entries and run bounds. Each source is closed before the next
 * one inserts, because a run is searched and closed up to the last entry in use.
 */
#include "analysis/source_lists.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace karvo {
namespace {

// Gives each number its own name, so the content of a slot shows which insertion filled it.
Text<32> Name(std::uint32_t i) { return Text<32>("N" + std::to_string(i)); }

TEST(SourceLists, ListsHold200Entries) {
  SourceLists lists;
  for (std::uint32_t i = 1; i <= kSourceListCapacity; ++i) {
    ASSERT_TRUE(AddProcedure(lists, Name(i))) << i;
    ASSERT_TRUE(AddCall(lists, Name(i).View(), i)) << i;
  }
  // With 200 entries held, both appends must refuse before writing: the counts stay 200 and slot
  // 199 still holds N200.
  EXPECT_FALSE(AddProcedure(lists, Text<32>("LATE")));
  EXPECT_FALSE(AddCall(lists, "LATE", 201));
  EXPECT_EQ(lists.procedureCount, 200);
  EXPECT_EQ(lists.callListCount, 200);
  EXPECT_EQ(lists.procedureList[199], Name(200));
  EXPECT_EQ(lists.callList[199].calleeName, Name(200));
  EXPECT_FALSE(IsLocalProcedure(lists, Text<32>("LATE")));
}

TEST(SourceLists, CallLineIsKeptModulo100000) {
  const std::uint32_t cases[][2] = {{1, 1}, {99999, 99999}, {100000, 0}, {123456, 23456}};
  SourceLists lists;
  for (const auto& [line, kept] : cases) {
    ASSERT_TRUE(AddCall(lists, "X", line));
    EXPECT_EQ(lists.callList[lists.callListCount - 1].callLine, kept) << line;
  }
}

TEST(SourceLists, LocalProcedureNeedsTheWhole32Characters) {
  const std::string long31(31, 'P');
  SourceLists lists;
  EXPECT_FALSE(IsLocalProcedure(lists, Text<32>("")));  // unused slots are not names
  AddProcedure(lists, Text<32>("SUB1"));
  // 31 times P plus X fills all 32 characters, so the later lookup with Y differs in the last
  // place alone and must still miss.
  AddProcedure(lists, Text<32>(long31 + "X"));
  const struct {
    const char* name;
    bool local;
  } cases[] = {{"SUB1", true}, {"SUB", false}, {"SUB12", false}, {"sub1", false}, {"", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsLocalProcedure(lists, Text<32>(c.name)), c.local) << c.name;
  }
  EXPECT_TRUE(IsLocalProcedure(lists, Text<32>(long31 + "X")));
  EXPECT_FALSE(IsLocalProcedure(lists, Text<32>(long31 + "Y")));
}

struct Expected {
  std::string name;
  std::uint32_t firstLine;
  std::uint32_t callCount;
};

class ExternalCallInsertion : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearRunTables(tables);
    tables.sourceCount = 3;
  }

  InsertResult Insert(std::uint16_t source, const std::string& name, std::uint32_t line) {
    return InsertExternalCall(tables, source, Text<32>(name), line);
  }

  // The entries from..to of ExternalCallTable as they should be.
  void ExpectEntries(std::uint16_t from, const std::vector<Expected>& entries,
                     const std::string& context) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const ExternalCall& call = tables.Call(static_cast<std::uint16_t>(from + i));
      // The expected name goes through Text<8> too, so a longer one would be cut just as the table
      // cuts it.
      EXPECT_EQ(call.extName.View(), Text<8>(entries[i].name).View()) << context << ", " << i;
      EXPECT_EQ(call.firstLine, entries[i].firstLine) << context << ", " << i;
      EXPECT_EQ(call.callCount, entries[i].callCount) << context << ", " << i;
    }
  }

  // Fills the table up to count entries, all of them source 1's.
  void FillBySourceOne(std::uint16_t count) {
    for (std::uint16_t k = 1; k <= count; ++k) {
      // Each entry carries its own number as its line, so entry 3998 can be recognised later by
      // firstLine 3998.
      tables.Call(k) = {Text<8>("OTHER"), k, 1, 0};
    }
    tables.externalEntryCount = count;
    tables.Source(1).firstCall = 1;
    tables.Source(1).lastCall = count;
  }

  RunTables tables;
};

TEST_F(ExternalCallInsertion, FirstEightCharactersDecideTheEntry) {
  struct Call {
    std::string name;
    std::uint32_t line;
  };
  const struct {
    const char* name;
    std::vector<Call> calls;
    std::vector<Expected> entries;
  } cases[] = {
      {"same name", {{"SUB2", 12}, {"SUB2", 30}, {"SUB2", 31}}, {{"SUB2", 12, 3}}},
      {"12-character name",
       {{"LONGNAME0001", 5}, {"LONGNAME0001", 9}, {"LONGNAME0001", 20}},
       {{"LONGNAME", 5, 3}}},
      {"long names alike in 8", {{"LONGNAMEAAAA", 7}, {"LONGNAMEBBBB", 3}}, {{"LONGNAME", 7, 2}}},
      {"8 characters after a longer name",
       {{"LONGNAMEX", 4}, {"LONGNAME", 6}},
       {{"LONGNAME", 4, 2}}},
      {"a shorter name is another name",
       {{"SUB", 1}, {"SUB1", 2}, {"SUB", 3}},
       {{"SUB", 1, 2}, {"SUB1", 2, 1}}},
      {"names in order of first call",
       {{"B", 1}, {"A", 2}, {"B", 3}, {"C", 4}},
       {{"B", 1, 2}, {"A", 2, 1}, {"C", 4, 1}}},
  };
  for (const auto& c : cases) {
    ClearRunTables(tables);
    for (const Call& call : c.calls) {
      EXPECT_NE(Insert(1, call.name, call.line), InsertResult::kTableFull) << c.name;
    }
    CloseSourceRun(tables, 1);
    EXPECT_EQ(tables.externalEntryCount, c.entries.size()) << c.name;
    EXPECT_EQ(tables.Source(1).firstCall, 1) << c.name;
    EXPECT_EQ(tables.Source(1).lastCall, c.entries.size()) << c.name;
    ExpectEntries(1, c.entries, c.name);
  }
}

TEST_F(ExternalCallInsertion, EachSourceCountsInItsOwnRun) {
  Insert(1, "X", 1);
  Insert(1, "Y", 2);
  CloseSourceRun(tables, 1);
  Insert(2, "Y", 10);
  Insert(2, "X", 11);
  Insert(2, "Y", 12);
  CloseSourceRun(tables, 2);
  CloseSourceRun(tables, 3);  // a source without external calls

  EXPECT_EQ(tables.externalEntryCount, 4);
  ExpectEntries(1, {{"X", 1, 1}, {"Y", 2, 1}, {"Y", 10, 2}, {"X", 11, 1}}, "runs");
  EXPECT_EQ(tables.Source(1).firstCall, 1);
  EXPECT_EQ(tables.Source(1).lastCall, 2);
  EXPECT_EQ(tables.Source(2).firstCall, 3);
  EXPECT_EQ(tables.Source(2).lastCall, 4);
  EXPECT_EQ(tables.Source(3).firstCall, 0);
  EXPECT_EQ(tables.Source(3).lastCall, 0);
}

TEST_F(ExternalCallInsertion, LastEntryIsFilledThenANewNameFindsTheTableFull) {
  // Entries 1 to 3998 are taken, which leaves 3999 for A and 4000 for B.
  FillBySourceOne(kExternalCallCapacity - 2);
  EXPECT_EQ(Insert(2, "A", 50), InsertResult::kNewEntry);
  EXPECT_EQ(Insert(2, "B", 51), InsertResult::kNewEntry);
  EXPECT_EQ(tables.externalEntryCount, kExternalCallCapacity);

  EXPECT_EQ(Insert(2, "C", 52), InsertResult::kTableFull);
  EXPECT_EQ(Insert(2, "A", 53), InsertResult::kCounted);  // known names are still counted
  // OTHER fills source 1's run, but the search for source 2 starts at entry 3999, so the name
  // counts as new and finds no room.
  EXPECT_EQ(Insert(2, "OTHER", 54), InsertResult::kTableFull);
  CloseSourceRun(tables, 2);

  EXPECT_EQ(tables.externalEntryCount, kExternalCallCapacity);
  ExpectEntries(kExternalCallCapacity - 2, {{"OTHER", 3998, 1}, {"A", 50, 2}, {"B", 51, 1}},
                "full table");
  EXPECT_EQ(tables.Source(2).firstCall, kExternalCallCapacity - 1);
  EXPECT_EQ(tables.Source(2).lastCall, kExternalCallCapacity);
}

TEST_F(ExternalCallInsertion, FirstCallOfASourceFindsTheTableFull) {
  FillBySourceOne(kExternalCallCapacity);
  // The failed append leaves firstCall at 0, and closing a source whose firstCall is 0 changes
  // nothing, so lastCall stays 0 as well.
  EXPECT_EQ(Insert(2, "OTHER", 1), InsertResult::kTableFull);
  CloseSourceRun(tables, 2);

  EXPECT_EQ(tables.externalEntryCount, kExternalCallCapacity);
  EXPECT_EQ(tables.Call(kExternalCallCapacity).callCount, 1u);
  EXPECT_EQ(tables.Source(2).firstCall, 0);
  EXPECT_EQ(tables.Source(2).lastCall, 0);
}

}  // namespace
}  // namespace karvo
