/*
 * Checks the JSON text of a graph in two ways: byte for byte for a filled graph, and by value for
 * an empty one. The filled graph comes from WriterTestGraph, so a change to that graph needs a
 * matching change in kExpected.
 */
#include "scan/json_writer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "scan/writer_test_graph.h"

namespace karvo::scan {
namespace {

using Json = nlohmann::ordered_json;

// Every key of every list, in the order written; what is not UTF-8 (the
// Latin-1 name of the fetch) becomes U+FFFD.
constexpr const char* kExpected = R"({
  "files": [
    {"path": "src/PAY MAIN.pli", "lines": 12, "margins": [2, 72]},
    {"path": "src/DEFS.inc", "lines": 3, "margins": null},
    {"path": "src/sub/PAYSUB.pli", "lines": 8, "margins": null}
  ],
  "procedures": [
    {"id": 0, "name": "PAYMAIN", "entries": [], "file": "src/PAY MAIN.pli", "line": 2,
     "column": 2, "endLine": 12, "parent": null, "external": true, "main": true},
    {"id": 1, "name": "CALC",
     "entries": [{"name": "CALC2", "file": "src/PAY MAIN.pli", "line": 6, "column": 2}],
     "file": "src/PAY MAIN.pli", "line": 4, "column": 2, "endLine": 9, "parent": 0,
     "external": false, "main": false},
    {"id": 2, "name": "PAYSUB",
     "entries": [{"name": "PAYSUB2", "file": "src/sub/PAYSUB.pli", "line": 5, "column": 1}],
     "file": "src/sub/PAYSUB.pli", "line": 1, "column": 1, "endLine": 8, "parent": null,
     "external": true, "main": false}
  ],
  "calls": [
    {"caller": 0, "name": "CALC", "kind": "call", "resolution": "internal", "basis": null,
     "target": 1, "targetAt": {"file": "src/PAY MAIN.pli", "line": 4, "column": 2},
     "file": "src/PAY MAIN.pli", "line": 3, "column": 10},
    {"caller": 1, "name": "PRTLINE", "kind": "call", "resolution": "external",
     "basis": "undeclared", "target": null, "targetAt": null,
     "file": "src/PAY MAIN.pli", "line": 7, "column": 14},
    {"caller": 0, "name": "PAYSUB2", "kind": "function", "resolution": "set", "basis": null,
     "target": 2, "targetAt": {"file": "src/sub/PAYSUB.pli", "line": 5, "column": 1},
     "file": "src/PAY MAIN.pli", "line": 10, "column": 12},
    {"caller": null, "name": "\ufffdX", "kind": "fetch", "resolution": "external",
     "basis": "entry", "target": null, "targetAt": null,
     "file": "src/DEFS.inc", "line": 2, "column": 7},
    {"caller": 2, "name": "PGM.V", "kind": "call", "resolution": "dynamic", "basis": null,
     "target": null, "targetAt": null, "file": "src/sub/PAYSUB.pli", "line": 3, "column": 8},
    {"caller": 2, "name": "ACCT01", "kind": "cics-link", "resolution": "external",
     "basis": "undeclared", "target": null, "targetAt": null,
     "file": "src/sub/PAYSUB.pli", "line": 4, "column": 30}
  ],
  "includes": [
    {"member": "DEFS", "kind": "include", "file": "src/PAY MAIN.pli", "line": 1, "column": 12,
     "found": "src/DEFS.inc"},
    {"member": "MISSING", "kind": "sql", "file": "src/sub/PAYSUB.pli", "line": 2, "column": 10,
     "found": null}
  ],
  "findings": [
    {"rule": "external-call", "level": "note", "file": "src/PAY MAIN.pli", "line": 7,
     "column": 14, "message": "PRTLINE is defined by no scanned file", "subject": "PRTLINE"},
    {"rule": "include-not-found", "level": "note", "file": "src/sub/PAYSUB.pli", "line": 2,
     "column": 10, "message": "member MISSING not found", "subject": "MISSING"},
    {"rule": "unterminated", "level": "warning", "file": "src/sub/PAYSUB.pli", "line": 6,
     "column": 3, "message": "comment left open at the end of the file", "subject": ""}
  ]
})";

TEST(JsonWriter, WritesEveryKeyOfTheGraphInOrderAsValidUtf8) {
  std::ostringstream out;
  WriteJson(WriterTestGraph(), out);
  // Parsing and dumping again gives kExpected the writer's layout, with an indent of two, so it
  // can stay compact above. The ordered type matters here: plain nlohmann::json would sort the
  // keys and the comparison would fail. As strings are compared, indents, key order and the final
  // line feed count too.
  EXPECT_EQ(out.str(), Json::parse(kExpected).dump(2) + "\n");
}

// With every count at 0 no element function has an element to build, so this covers the frame that
// WriteJson writes by itself.
TEST(JsonWriter, WritesEmptyListsForAnEmptyScan) {
  std::ostringstream out;
  WriteJson(Graph{}, out);
  // Compares parsed values, so the layout of empty lists is left open, but a list given as null or
  // a missing key fails. The parse throws on malformed text, such as a comma after the last list.
  EXPECT_EQ(Json::parse(out.str()),
            Json::parse(R"({"files": [], "procedures": [], "calls": [], "includes": [],
                            "findings": []})"));
}

}  // namespace
}  // namespace karvo::scan
