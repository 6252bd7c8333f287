#include "scan/utf16_columns.h"

#include <gtest/gtest.h>

#include "scan/rules.h"
#include "scoped_temp_dir.h"

namespace karvo::scan {
namespace {

using karvo::testing::ScopedTempDir;

TEST(Utf16Units, CountsSequencesAsUtf16AndEachInvalidByteAsOne) {
  const struct {
    const char* bytes;
    std::uint32_t units;
  } cases[] = {
      {"", 0},
      {"CALL X", 6},
      {"\xC2\xAC=", 2},             // the not sign in UTF-8
      {"\xAC=", 2},                 // the not sign alone, as Latin-1 holds it
      {"\xE2\x82\xAC", 1},          // a euro sign
      {"\xF0\x9F\x98\x80", 2},      // beyond the BMP: a surrogate pair
      {"\xF0\x9F\x98", 3},          // cut short: three invalid bytes
      {"\xC0\xAF", 2},              // overlong
      {"\xED\xA0\x80", 3},          // a surrogate
      {"\xC3\x84\xC4\x80\x80", 3},  // two letters, then a stray continuation byte
  };
  for (const auto& c : cases) EXPECT_EQ(Utf16Units(c.bytes), c.units) << c.bytes;
}

Graph GraphOf(const std::string& path, const std::vector<Location>& places) {
  Graph graph;
  graph.files.push_back({path, 0, Margins{}});
  for (const Location& at : places)
    graph.findings.push_back({RuleId::kExternalCall, Level::kNote, at, "", ""});
  return graph;
}

TEST(FindingColumns, ReadsTheLinesAgainAndConvertsTheColumnsOfTheirFindings) {
  const ScopedTempDir directory;
  const std::string path = directory.Write("a.pli",
                                           "X = 1;\r\n"
                                           "IF A \xC2\xAC= B THEN CALL \xC3\x84X;\r\n"
                                           "\xAC"
                                           "A; CALL Y;\n"
                                           "\n"
                                           "\xF0\x9F\x98\x80 CALL Z;");  // no line end
  const Utf16Columns columns = FindingColumns(GraphOf(
      path, {{0, 1, 1}, {0, 2, 10}, {0, 2, 22}, {0, 2, 24}, {0, 3, 10}, {0, 4, 3}, {0, 5, 11}}));
  EXPECT_EQ(columns, (Utf16Columns{{{0, 1, 1}, 1},
                                   {{0, 2, 10}, 9},
                                   {{0, 2, 22}, 21},
                                   {{0, 2, 24}, 22},
                                   {{0, 3, 10}, 10},
                                   {{0, 4, 3}, 3},  // past the end of an empty line
                                   {{0, 5, 11}, 9}}));
}

TEST(FindingColumns, GivesNoColumnsForAFileThatCannotBeReadAgain) {
  const ScopedTempDir directory;
  const std::string path = (directory.Path() / "gone.pli").generic_string();
  EXPECT_TRUE(FindingColumns(GraphOf(path, {{0, 1, 5}})).empty());
}

}  // namespace
}  // namespace karvo::scan
