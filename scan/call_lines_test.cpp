/*
 * Checks the line texts that ReadCallLines reads back for a graph's calls. The tests write small
 * sources to a temporary directory, build by hand a graph whose calls point into them, and compare
 * the texts and each call's index.
 */
#include "scan/call_lines.h"

#include <gtest/gtest.h>

#include "scoped_temp_dir.h"

namespace karvo::scan {
namespace {

using karvo::testing::ScopedTempDir;

CallSite CallAt(std::uint32_t file, std::uint32_t line, std::uint32_t column) {
  CallSite call;
  call.at = {file, line, column};
  return call;
}

TEST(CallLines, ReadsEachCallsLineOnceWithoutItsLineEnd) {
  ScopedTempDir directory;
  Graph graph;
  graph.files = {{directory.Write("a.pli", "CALL A;\r\n  CALL B; CALL C;\nX;\n   CALL D;"), 4, {}},
                 {directory.Write("b.pli", "\n\nCALL E;\n"), 3, {}},
                 {(directory.Path() / "gone.pli").generic_string(), 1, {}}};
  graph.calls = {CallAt(0, 1, 6), CallAt(0, 2, 8), CallAt(0, 2, 16),
                 CallAt(0, 4, 9), CallAt(1, 3, 6), CallAt(2, 1, 1)};
  const CallLines lines = ReadCallLines(graph);
  EXPECT_EQ(lines.texts,
            (std::vector<std::string>{"CALL A;", "  CALL B; CALL C;", "   CALL D;", "CALL E;"}));
  EXPECT_EQ(lines.ofCall, (std::vector<std::optional<std::uint32_t>>{0, 1, 1, 2, 3, std::nullopt}));
}

// A long line keeps the bytes around its first call, marked where cut; so
// a page holds a bounded text per call site, whatever the line.
TEST(CallLines, KeepsOfALongLineTheBytesAroundItsFirstCall) {
  ScopedTempDir directory;
  const std::string before(1000, 'x');
  const std::string after(70000, 'y');  // past one piece of the reading
  Graph graph;
  graph.files = {{directory.Write("long.pli", before + "CALL LONG;" + after + "\r\nCALL NEXT;\r\n" +
                                                  std::string(kLineTextBytes - 1, 'z') + "\r\n"),
                  3,
                  {}}};
  graph.calls = {CallAt(0, 1, 1006), CallAt(0, 2, 6), CallAt(0, 3, 1)};
  const CallLines lines = ReadCallLines(graph);
  ASSERT_EQ(lines.texts.size(), 3U);
  // The call stands at column 1006, so 1005 bytes lie before it; the text kept starts 60 bytes
  // earlier, at offset 945.
  const std::string kept = (before + "CALL LONG;" + after).substr(1005 - 60, kLineTextBytes);
  EXPECT_EQ(lines.texts[0], "..." + kept + "...");
  EXPECT_EQ(lines.texts[1], "CALL NEXT;");
  // With its CR this line has exactly 200 bytes, so it counts as whole: the CR goes and no mark is
  // added.
  EXPECT_EQ(lines.texts[2], std::string(kLineTextBytes - 1, 'z'));
}

}  // namespace
}  // namespace karvo::scan
