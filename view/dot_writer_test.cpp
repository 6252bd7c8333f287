#include "view/dot_writer.h"

#include <gtest/gtest.h>

#include "view/test_support.h"

namespace karvo::view {
namespace {

std::string Written(const Report& report) { return Rendered(DotWriter(), report); }

TEST(DotWriter, QuotesEveryNameSoThatNoneEndsItsString) {
  const std::string dot = Written(CutReport());
  EXPECT_NE(dot.find("\"n1\" [label=\"A\\\"B\\\\N<&>\"];"), std::string::npos) << dot;
  EXPECT_NE(dot.find("\"n2\" [label=\"PRT...\", style=\"dashed\"];"), std::string::npos);
  EXPECT_NE(dot.find("\"n3\" [label=\"(column 3)\", style=\"dashed\"];"), std::string::npos);
  EXPECT_NE(dot.find("\"s1\" [label=\"X'<Y.PL1\"];"), std::string::npos);
}

TEST(DotWriter, DrawsAnEdgePerCallWeightedByItsCount) {
  const std::string dot = Written(PayrollReport());
  EXPECT_NE(dot.find("\"n2\" [label=\"PRTLINE\", style=\"filled\", fillcolor=\"#ffd966\", "
                     "penwidth=2];"),
            std::string::npos)
      << dot;
  EXPECT_NE(dot.find("\"s2\" -> \"n2\" [label=\"10+\", weight=10, penwidth=4, "
                     "tooltip=\"PAYSUB.PL1 line 8\"];"),
            std::string::npos);
  EXPECT_EQ(dot.find("\"s2\" -> \"n1\""), std::string::npos);
}

}  // namespace
}  // namespace karvo::view
