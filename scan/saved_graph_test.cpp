/*
 * Tests the reading of saved graphs: a good text with unknown keys, a table of faulty texts, and
 * files on disk. The faulty texts are compared with the whole problem line, so a change of wording
 * or of the order of checks in the parser must be made here too.
 */
#include "scan/saved_graph.h"

#include <gtest/gtest.h>

#include <string>

#include "scoped_temp_dir.h"

namespace karvo::scan {
namespace {

using karvo::testing::ScopedTempDir;

TEST(SavedGraph, ReadsProceduresAndCallsPassingOverKeysItDoesNotKnow) {
  // As karvo-scan writes it, with a list, keys and values that a later
  // version might add.
  const SavedGraphResult result = ParseSavedGraph(R"({
    "version": 2,
    "files": [{"path": "a.pli", "lines": 9, "margins": null}],
    "procedures": [
      {"id": 0, "name": "MAIN", "entries": [], "file": "a.pli", "line": 1, "column": 1,
       "endLine": 9, "parent": null, "external": true, "main": true, "package": "P"},
      {"id": 1, "name": "INNER", "file": "inc/b.inc", "parent": 0}
    ],
    "calls": [
      {"caller": 1, "name": "X", "kind": "call", "resolution": "someday", "file": "inc/b.inc"},
      {"caller": null, "name": "Y", "file": "a.pli"}
    ],
    "metrics": {}
  })");
  // The message is evaluated only when the assertion fails, and then there is a problem to
  // dereference.
  ASSERT_FALSE(result.problem) << *result.problem;
  const SavedGraph& graph = result.graph;
  // An ASSERT, because the lines below index the list and must not run on a shorter one.
  ASSERT_EQ(graph.procedures.size(), 2U);
  EXPECT_EQ(graph.procedures[0].name, "MAIN");
  EXPECT_EQ(graph.procedures[0].file, "a.pli");
  EXPECT_EQ(graph.procedures[0].parent, std::nullopt);
  EXPECT_EQ(graph.procedures[1].file, "inc/b.inc");
  // Compared as an optional, so that parent 0 and no parent stay apart.
  EXPECT_EQ(graph.procedures[1].parent, 0U);
  ASSERT_EQ(graph.calls.size(), 2U);
  EXPECT_EQ(graph.calls[0].caller, 1U);
  EXPECT_EQ(graph.calls[0].name, "X");
  EXPECT_EQ(graph.calls[0].file, "inc/b.inc");
  EXPECT_EQ(graph.calls[1].caller, std::nullopt);
}

// The cases follow the order in which the parser checks: JSON, outer shape, the two lists, each
// procedure, circles, calls. Numbers that are no index appear as -1, 0.0, one past the end and a
// string.
TEST(SavedGraph, TellsTheFirstFaultOfTextThatIsNoSavedGraph) {
  // A procedure without fault at index 0, so that a case can put the fault in a second procedure
  // or in a call; with it alone, 0 is the only valid caller.
  const char* const kProcedure = R"({"id": 0, "name": "P", "file": "a.pli", "parent": null})";
  // Puts the elements given into the two lists; an empty string leaves its list empty.
  const auto graph = [](const std::string& procedures, const std::string& calls) {
    return R"({"procedures": [)" + procedures + R"(], "calls": [)" + calls + "]}";
  };
  // In the JSON cases the column is that of the first byte that does not fit: the second brace of
  // "{} {}" is the fourth byte. Text that ends too soon points one past its end, as column 31 for
  // 30 bytes.
  const struct {
    std::string text;
    const char* problem;
  } cases[] = {
      {"", "not JSON: syntax error at line 1, column 1"},
      {"{\"procedures\": [],\n  \"calls\": [}", "not JSON: syntax error at line 2, column 13"},
      {"{} {}", "not JSON: syntax error at line 1, column 4"},
      {"{\"calls\": [], \"procedures\": []", "not JSON: syntax error at line 1, column 31"},
      {"[]", "not a graph of karvo-scan: the JSON is not an object"},
      // karvo-view's JSON of a report
      {R"({"report": "PAY.XRF", "sources": []})",
       "not a graph of karvo-scan: no \"procedures\" list"},
      {R"({"procedures": [], "calls": {}})", "not a graph of karvo-scan: no \"calls\" list"},
      {graph("7", ""), "procedures[0] is not an object"},
      {graph(R"({"name": "P", "file": "a.pli", "parent": null})", ""),
       "procedures[0]: \"id\" is not 0"},
      {graph(std::string(kProcedure) + R"(, {"id": 0, "name": "Q", "file": "a", "parent": 0})", ""),
       "procedures[1]: \"id\" is not 1"},
      {graph(R"({"id": 0, "name": 5, "file": "a.pli", "parent": null})", ""),
       "procedures[0]: \"name\" is missing or not a string"},
      {graph(R"({"id": 0, "name": "P", "parent": null})", ""),
       "procedures[0]: \"file\" is missing or not a string"},
      {graph(R"({"id": 0, "name": "P", "file": "a.pli"})", ""),
       "procedures[0]: \"parent\" is not a procedure's id or null"},
      {graph(R"({"id": 0, "name": "P", "file": "a.pli", "parent": 1})", ""),
       "procedures[0]: \"parent\" is not a procedure's id or null"},
      {graph(R"({"id": 0, "name": "P", "file": "a.pli", "parent": -1})", ""),
       "procedures[0]: \"parent\" is not a procedure's id or null"},
      {graph(R"({"id": 0, "name": "P", "file": "a.pli", "parent": 0.0})", ""),
       "procedures[0]: \"parent\" is not a procedure's id or null"},
      {graph(R"({"id": 0, "name": "P", "file": "a.pli", "parent": 0})", ""),
       "procedures[0]: its parents run in a circle"},
      {graph(std::string(kProcedure) + R"(, {"id": 1, "name": "Q", "file": "a", "parent": 2},
             {"id": 2, "name": "R", "file": "a", "parent": 1})",
             ""),
       "procedures[1]: its parents run in a circle"},
      {graph(kProcedure, "null"), "calls[0] is not an object"},
      {graph(kProcedure, R"({"caller": 1, "name": "X", "file": "a.pli"})"),
       "calls[0]: \"caller\" is not a procedure's id or null"},
      {graph(kProcedure, R"({"caller": "0", "name": "X", "file": "a.pli"})"),
       "calls[0]: \"caller\" is not a procedure's id or null"},
      {graph(kProcedure, R"({"caller": 0, "file": "a.pli"})"),
       "calls[0]: \"name\" is missing or not a string"},
      {graph(kProcedure, R"({"caller": 0, "name": "X", "file": null})"),
       "calls[0]: \"file\" is missing or not a string"},
  };
  for (const auto& c : cases) {
    const SavedGraphResult result = ParseSavedGraph(c.text);
    // Ends the whole test when a case gives no problem, as the next line dereferences it; the text
    // is printed to show which case it was.
    ASSERT_TRUE(result.problem) << c.text;
    EXPECT_EQ(*result.problem, c.problem) << c.text;
    // Matters most for the faults in calls, where a procedure has already been read by the time
    // the problem is found.
    EXPECT_TRUE(result.graph.procedures.empty() && result.graph.calls.empty());
  }
}

// The good file goes through the same parser as the tests above, so one count is enough to show
// that its text arrived whole.
TEST(SavedGraph, ReadsAFileOrGivesTheSystemsReason) {
  const ScopedTempDir directory;
  const std::string path =
      directory.Write("old.json", R"({"procedures": [], "calls": [{"caller": null,
        "name": "X", "file": "a.pli"}]})");
  const SavedGraphResult read = ReadSavedGraph(path);
  ASSERT_FALSE(read.problem) << *read.problem;
  EXPECT_EQ(read.graph.calls.size(), 1U);
  // Nothing was written under this name, so opening it fails, and the problem is the system's own
  // text for that error, without the path.
  const SavedGraphResult missing = ReadSavedGraph((directory.Path() / "none.json").string());
  ASSERT_TRUE(missing.problem);
  EXPECT_EQ(*missing.problem, "No such file or directory");
}

}  // namespace
}  // namespace karvo::scan
