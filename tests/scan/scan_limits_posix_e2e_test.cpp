// karvo-scan under an address-space limit: threads that cannot be started
// cost nothing but time. From the smallest limit under which a scan on one
// thread gives its output, a scan asked for fifteen gives the same.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_run_posix.h"

namespace karvo::testing {
namespace {

ProgramResult ScanExamples(const std::string& threads, const ChildSettings& settings) {
  return RunProgram(KARVO_EXAMPLES, {KARVO_SCAN_BINARY, "-j", threads, "."}, settings);
}

TEST(ScanLimits, ThreadsThatCannotStartCostNoOutput) {
  if (UnderSanitizer()) GTEST_SKIP() << "the sanitizers need address space of their own";
  const ProgramResult unlimited = ScanExamples("1", ChildSettings{});
  ASSERT_EQ(unlimited.exitStatus, 0);
  constexpr rlim_t kStep = rlim_t{1} << 20;
  rlim_t least = 0;
  for (rlim_t limit = 4 * kStep; limit <= 256 * kStep && least == 0; limit += kStep) {
    ChildSettings settings;
    settings.addressSpace = limit;
    const ProgramResult alone = ScanExamples("1", settings);
    if (alone.exitStatus == 0 && alone.output == unlimited.output) least = limit;
  }
  ASSERT_GT(least, 0U);
  // Up to where every thread's stack fits.
  for (rlim_t limit = least; limit <= least + 160 * kStep; limit += 8 * kStep) {
    ChildSettings settings;
    settings.addressSpace = limit;
    const ProgramResult many = ScanExamples("15", settings);
    EXPECT_EQ(many.exitStatus, 0) << limit / kStep << " MiB";
    EXPECT_TRUE(many.output == unlimited.output) << limit / kStep << " MiB";
  }
}

}  // namespace
}  // namespace karvo::testing
