#include "view/html_writer.h"

#include <gtest/gtest.h>

#include "view/test_support.h"

namespace karvo::view {
namespace {

std::string Written(const Report& report) { return Rendered(HtmlWriter(), report); }

bool Holds(const std::string& page, const std::string& text) {
  return page.find(text) != std::string::npos;
}

TEST(HtmlWriter, RendersTheWholeTableWithoutTheScript) {
  const std::string page = Written(PayrollReport());
  EXPECT_TRUE(Holds(page,
                    "<tr data-k=\"1\"><th scope=\"row\" title=\"PAYSUB.PL1\">PAYSUB.PL1</th>"
                    "<td></td><td class=\"n10\" data-n=\"10\" title=\"PAYSUB.PL1 line 8\">"
                    "10+</td><td class=\"total\" data-n=\"10\">10+</td></tr>"))
      << page;
  EXPECT_TRUE(Holds(page,
                    "<tfoot><tr><th>total</th><td class=\"total\" data-n=\"1\">1</td>"
                    "<td class=\"total\" data-n=\"12\">12+</td>"
                    "<td class=\"total\" data-n=\"13\">13+</td></tr></tfoot>"));
  EXPECT_TRUE(Holds(page, "<p id=\"tools\" hidden>"));  // shown by the script only

  const std::string untagged = Written(PayrollReport(false));
  EXPECT_TRUE(Holds(untagged, "<td class=\"n2\" data-n=\"2\">2</td>"));
  EXPECT_TRUE(Holds(untagged, "title=\"PAYSUB\">PAYSUB</th>"));
}

TEST(HtmlWriter, EscapesNamesAndNeedsNothingFromElsewhere) {
  const std::string page = Written(CutReport());
  EXPECT_TRUE(Holds(page, "<title>CUT&amp;&lt;&quot;&#39;.XRF: call matrix</title>"));
  EXPECT_TRUE(Holds(page, "<span>A&quot;B\\N&lt;&amp;&gt;</span>"));
  EXPECT_TRUE(Holds(page, ">X&#39;&lt;Y.PL1</th>"));
  EXPECT_TRUE(Holds(page, "title=\"X&#39;&lt;Y.PL1, its line not in the report\""));
  EXPECT_FALSE(Holds(page, "X'<Y"));
  for (const char* fetch : {"src=", "href=", "url(", "@import", "http"}) {
    EXPECT_FALSE(Holds(page, fetch)) << fetch;
  }
}

}  // namespace
}  // namespace karvo::view
