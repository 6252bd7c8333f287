/*
 * Checks the exact jump lines for a cut report, and the refusal of a report that has no lines to
 * jump to.
 */
#include "view/quickfix_writer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "view/test_support.h"

namespace karvo::view {
namespace {

// The report's third call has no known line, so two lines are expected.
TEST(QuickfixWriter, ListsKnownFirstCallsWithWhatTheReportHoldsOfTheirNames) {
  EXPECT_EQ(Rendered(QuickfixWriter(), CutReport()),
            "X'<Y.PL1:7: calls A\"B\\N<&> (3 times)\n"
            "X'<Y.PL1:9: calls PRT... (1 time)\n");
}

TEST(QuickfixWriter, RefusesAReportWithoutTagRowsAndWritesNothing) {
  std::ostringstream out;
  const auto problem = QuickfixWriter().Write(PayrollReport(false), out);
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->line, 0U);
  EXPECT_EQ(out.str(), "");

  // With no sources the same lack of TAG rows is no problem.
  Report empty = PayrollReport(false);
  empty.sources.clear();
  EXPECT_FALSE(QuickfixWriter().Write(empty, out));
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace karvo::view
