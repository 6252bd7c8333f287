/*
 * Renders two sample reports and a model with procedures as HTML pages and checks each page in two
 * ways. Markup is looked up as exact substrings, so attribute order and spacing count as much as
 * the values. The JSON data block is cut out of the page and parsed, which shows what the page's
 * script can read from it.
 */
#include "view/html_writer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "view/page_data.h"
#include "view/test_support.h"

namespace karvo::view {
namespace {

bool Holds(const std::string& page, const std::string& text) {
  return page.find(text) != std::string::npos;
}

// The text of the page's data block, as the page holds it.
std::string DataBlock(const std::string& page) {
  const std::string open =
      "<script type=\"application/json\" id=\"" + std::string(kPageDataId) + "\">";
  const std::size_t begin = page.find(open);
  EXPECT_NE(begin, std::string::npos);
  // The search starts at the block, so the end of an earlier script element does not match. It
  // stops at the first end tag, so a text holding an unescaped one would cut the block short and
  // make the parse fail.
  const std::size_t end = page.find("</script>", begin);
  return page.substr(begin + open.size(), end - begin - open.size());
}

TEST(HtmlWriter, RendersTheWholeTableOfAReportWithoutTheScript) {
  const std::string page = Rendered(HtmlWriter(), PayrollReport());
  EXPECT_TRUE(Holds(page,
                    "<tr class=\"groups\"><th></th><th colspan=\"2\" class=\"group\" "
                    "data-r=\"unknown\">called names</th><th></th></tr>"))
      << page;
  // Row ids count from 1 and data-f from 0, so the second file is f2 and 1. A cell without calls
  // is left empty rather than showing 0.
  EXPECT_TRUE(Holds(page,
                    "<tr id=\"f2\" data-f=\"1\"><th scope=\"row\">PAYSUB.PL1</th><td></td>"
                    "<td class=\"n10\">10+</td><td class=\"total\">10+</td></tr>"));
  // PRTLINE's column adds 2 and 10+ to 12+, and PAYCALC's 1 brings the grand total to 13+. One
  // open-ended cell makes the sums it enters open-ended.
  EXPECT_TRUE(Holds(page,
                    "<tfoot><tr><th>total</th><td class=\"total\">1</td>"
                    "<td class=\"total\">12+</td><td class=\"total\">13+</td></tr></tfoot>"));
  EXPECT_TRUE(Holds(page,
                    "<p>Written 2026-12-22: 2 files, 2 called names. A cell counts the "
                    "calls of a name from a file; 10+ stands for ten or more.</p>"));
  EXPECT_TRUE(Holds(page, "<p id=\"tools\" hidden>"));  // shown by the script only
  EXPECT_FALSE(Holds(page, "id=\"procedures\""));       // a report knows no procedures
  EXPECT_FALSE(Holds(page, "id=\"internal\""));

  const std::string untagged = Rendered(HtmlWriter(), PayrollReport(false));
  EXPECT_TRUE(Holds(untagged, "<td class=\"n2\">2</td>"));
  EXPECT_TRUE(Holds(untagged, "<th scope=\"row\">PAYSUB</th>"));
  EXPECT_TRUE(Holds(
      untagged, "<p>The report has no TAG rows (karvo /T): it gives no lines of the calls.</p>"));
  const auto data = nlohmann::json::parse(DataBlock(untagged));
  EXPECT_EQ(data["noCallSites"],
            "the report has no TAG rows, so no lines to jump to (run karvo with /T)");
  // File 0, column 0, one call, an exact count, and an empty list of sites because no line is
  // known.
  EXPECT_EQ(data["cells"][0], nlohmann::json::parse("[0, 0, 1, false, []]"));
}

TEST(HtmlWriter, EscapesNamesAndNeedsNothingFromElsewhere) {
  for (const std::string& page :
       {Rendered(HtmlWriter(), CutReport()), Rendered(HtmlWriter(), ProcedureModel())}) {
    // An href is tested with its first character, so links within the page, such as #f2, still
    // pass.
    for (const char* fetch : {"src=", "url(", "@import", "http", "href=\"h", "href=\"/"}) {
      EXPECT_FALSE(Holds(page, fetch)) << fetch;
    }
  }
  const std::string page = Rendered(HtmlWriter(), CutReport());
  EXPECT_TRUE(Holds(page, "<title>CUT&amp;&lt;&quot;&#39;.XRF: call matrix</title>"));
  EXPECT_TRUE(Holds(page, "<span>A&quot;B\\N&lt;&amp;&gt;</span>"));
  EXPECT_TRUE(Holds(page, ">X&#39;&lt;Y.PL1</th>"));
  // A cut name shows its known start with dots; a missing one shows its place, counted from 1.
  EXPECT_TRUE(Holds(page, "<span>PRT...</span>"));
  EXPECT_TRUE(Holds(page, "<span>(column 3)</span>"));
  EXPECT_FALSE(Holds(page, "X'<Y"));
  EXPECT_TRUE(Holds(page, "<p>The report&#39;s TAG rows were cut"));
}

TEST(HtmlWriter, GroupsTheNamesByResolutionAndLinksThoseOfTheSet) {
  const std::string page = Rendered(HtmlWriter(), ProcedureModel());
  EXPECT_TRUE(Holds(page,
                    "<tr class=\"groups\"><th></th>"
                    "<th colspan=\"3\" class=\"group\" data-r=\"set\">in the scanned files</th>"
                    "<th colspan=\"1\" class=\"group\" data-r=\"external\">external</th>"
                    "<th colspan=\"1\" class=\"group\" data-r=\"dynamic\">dynamic</th>"
                    "<th colspan=\"1\" class=\"group\" data-r=\"internal\">internal</th>"
                    "<th></th></tr>"))
      << page;
  // SUB, SUBB and MAIN, then PRTLINE, PGM.V and LOOP; SUB leads to SUB.pli's row.
  const std::regex names("data-c=\"(\\d)\"");
  // data-c holds a column's index in the model, and the digits are collected in page order. The
  // search runs over the whole page, so the six digits also show that data-c occurs once per
  // column.
  std::string order;
  for (std::sregex_iterator it(page.begin(), page.end(), names), end; it != end; ++it) {
    order += (*it)[1];
  }
  EXPECT_EQ(order, "045231");
  EXPECT_TRUE(Holds(page, "<a href=\"#f2\" data-p=\"2\"><span>SUB</span></a>"));
  // Cells follow the header's order 0, 4, 5, 2, 3, 1, so the 2 in fourth place belongs to column
  // 2; 1 + 2 + 1 gives the total of 4.
  EXPECT_TRUE(Holds(page,
                    "<tr id=\"f1\" data-f=\"0\"><th scope=\"row\">src/MAIN.pli</th>"
                    "<td class=\"n1\">1</td><td></td><td></td><td class=\"n2\">2</td><td></td>"
                    "<td class=\"n1\">1</td><td class=\"total\">4</td></tr>"));
  EXPECT_TRUE(Holds(page,
                    "<p>2 files, 6 called names. 4 procedures. A cell counts the calls "
                    "of a name from a file.</p>"));
  EXPECT_TRUE(Holds(page, "id=\"procedures\" type=\"checkbox\""));
  EXPECT_TRUE(Holds(page, "id=\"internal\" type=\"checkbox\""));
}

// The data block holds a line's text that would end the script or open a
// comment in it: written with \u003c, it reads back as it was.
TEST(HtmlWriter, CarriesTheModelForTheScriptAsJsonThatCannotEndItsElement) {
  const std::string page = Rendered(HtmlWriter(), ProcedureModel());
  const std::string block = DataBlock(page);
  EXPECT_FALSE(Holds(block, "<"));
  const auto data = nlohmann::json::parse(block);
  EXPECT_EQ(data["texts"][0], "   CALL SUB(X); /* </script><!-- */");
  EXPECT_EQ(data["title"], "src & more");
  EXPECT_TRUE(data["proceduresKnown"]);
  EXPECT_EQ(data["columns"][0],
            nlohmann::json::parse(R"({"label": "SUB", "resolution": "set", "target": 2})"));
  EXPECT_EQ(data["procedures"][1], nlohmann::json::parse(R"({"name": "LOOP", "file": 0,
      "line": 5, "column": 2, "parent": 0, "cycle": null})"));
  EXPECT_EQ(data["procedures"][3]["cycle"], 0);
  EXPECT_EQ(data["edges"][0], nlohmann::json::parse("[null, 0, null, 2, 1]"));
  EXPECT_EQ(data["cells"][2],
            nlohmann::json::parse("[0, 2, 2, false, [[0, 6, 12, 1, 2], [0, 12, 6, null, 3]]]"));
  EXPECT_EQ(data["cells"].size(), 7U);
}

}  // namespace
}  // namespace karvo::view
