/*
 * Pins the exact text that labels, counts and dates are shown with.
 */
#include "view/report.h"

#include <gtest/gtest.h>

namespace karvo::view {
namespace {

TEST(Report, LabelsSayWhatTheReportHoldsOfAName) {
  Report report;
  report.columns = {{"PRTLINE", Shown::kWhole}, {"PRT", Shown::kStart}, {"", Shown::kMissing}};
  EXPECT_EQ(ColumnLabel(report, 0), "PRTLINE");
  EXPECT_EQ(ColumnLabel(report, 1), "PRT...");
  // The index counts from 0 and the label from 1, so index 2 reads as column 3.
  EXPECT_EQ(ColumnLabel(report, 2), "(column 3)");
  EXPECT_EQ(CountText(9), "9");
  EXPECT_EQ(CountText(kTenOrMore), "10+");
  EXPECT_EQ(IsoDate({2027, 3, 5}), "2027-03-05");
}

}  // namespace
}  // namespace karvo::view
