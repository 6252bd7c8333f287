/*
 * Checks both output forms of the diff writer against exact text. The same four changes go through
 * the line form, which keeps them in one sequence, and the JSON form, which parts them into two
 * lists; a last test gives both an empty list.
 */
#include "scan/diff_writer.h"

#include <gtest/gtest.h>

#include <sstream>

namespace karvo::scan {
namespace {

// One change of each sort: an edge counted otherwise and outside every procedure, a procedure
// removed, an edge removed and an edge added. The two optional fields are the procedure path and
// the called name; a procedure change has no name.
std::vector<GraphChange> Changes() {
  return {
      {Change::kChanged, "src/PAY MAIN.pli", std::nullopt, "PRTLINE", 1, 2},
      {Change::kRemoved, "src/PAY MAIN.pli", "PAYMAIN/CALC", std::nullopt, 1, 0},
      {Change::kRemoved, "src/PAY MAIN.pli", "PAYMAIN/CALC", "PRTLINE", 3, 0},
      {Change::kAdded, "src/sub/PAYSUB.pli", "PAYSUB", "ACCT01", 0, 12},
  };
}

TEST(DiffWriter, WritesEachChangeAsALine) {
  std::ostringstream out;
  WriteDiffLines(Changes(), out);
  EXPECT_EQ(out.str(),
            "~ src/PAY MAIN.pli: - calls PRTLINE (1 -> 2)\n"
            "- src/PAY MAIN.pli: procedure PAYMAIN/CALC\n"
            "- src/PAY MAIN.pli: PAYMAIN/CALC calls PRTLINE (3)\n"
            "+ src/sub/PAYSUB.pli: PAYSUB calls ACCT01 (12)\n");
}

TEST(DiffWriter, WritesTheProceduresAndTheCallsAsJsonLists) {
  std::ostringstream out;
  WriteDiffJson(Changes(), out);
  EXPECT_EQ(out.str(), R"({
  "procedures": [
    {
      "change": "removed",
      "file": "src/PAY MAIN.pli",
      "procedure": "PAYMAIN/CALC"
    }
  ],
  "calls": [
    {
      "change": "changed",
      "file": "src/PAY MAIN.pli",
      "caller": null,
      "name": "PRTLINE",
      "old": 1,
      "new": 2
    },
    {
      "change": "removed",
      "file": "src/PAY MAIN.pli",
      "caller": "PAYMAIN/CALC",
      "name": "PRTLINE",
      "old": 3,
      "new": 0
    },
    {
      "change": "added",
      "file": "src/sub/PAYSUB.pli",
      "caller": "PAYSUB",
      "name": "ACCT01",
      "old": 0,
      "new": 12
    }
  ]
}
)");
}

// Without changes the line form writes nothing at all, while the JSON form still writes both keys,
// so that a reader finds them in every result.
TEST(DiffWriter, WritesNothingOrEmptyListsForTheSameGraphs) {
  std::ostringstream lines;
  WriteDiffLines({}, lines);
  EXPECT_EQ(lines.str(), "");
  std::ostringstream json;
  WriteDiffJson({}, json);
  EXPECT_EQ(json.str(), "{\n  \"procedures\": [],\n  \"calls\": []\n}\n");
}

}  // namespace
}  // namespace karvo::scan
