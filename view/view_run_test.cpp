/*
 * Runs the whole program through RunView on files in a temporary directory and checks the exit
 * status together with the exact text on both streams. The string streams stand in for standard
 * output and standard error, and setting badbit on the first one simulates an output that cannot
 * be written.
 */
#include "view/view_run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "view/test_support.h"

namespace karvo::view {
namespace {

using karvo::testing::ScopedTempDir;

class ViewRun : public ::testing::Test {
 protected:
  // Both streams keep their text from one call to the next within a test, so a second Run adds to
  // what the first one wrote.
  ViewExitStatus Run(std::vector<std::string> words) {
    CommandLine line(std::move(words));
    return RunView(line.Argc(), line.Argv(), output, errors);
  }

  std::string Path(const std::string& name) const { return (directory.Path() / name).string(); }

  ScopedTempDir directory;
  std::ostringstream output;
  std::ostringstream errors;
};

TEST_F(ViewRun, NamesTheFileAndLineOfWhatIsNoReport) {
  directory.Write("PAY.XRF", "PAY.XRF,20261222,000,000\r\n\r\n\r\n");
  EXPECT_EQ(Run({Path("PAY.XRF")}), kViewFailure);
  EXPECT_EQ(errors.str(), "karvo-view: " + Path("PAY.XRF") +
                              ":3: a line after the report's last row (the summary line gives 0 "
                              "sources)\n");
  EXPECT_EQ(output.str(), "");
}

TEST_F(ViewRun, RefusesAFileLargerThanAnyReport) {
  // The size is checked before the content is parsed, so bare newlines do; the length only has to
  // exceed kLargestReport.
  directory.Write("HUGE.XRF", std::string(70000, '\n'));
  EXPECT_EQ(Run({"--format=json", Path("HUGE.XRF")}), kViewFailure);
  EXPECT_EQ(errors.str(),
            "karvo-view: " + Path("HUGE.XRF") + ": larger than any report: not a karvo report\n");
}

TEST_F(ViewRun, FailsWhenTheOutputCannotBeWritten) {
  directory.Write("PAY.XRF", "PAY.XRF,20261222,000,000\r\n\r\n");
  // Set before the run, so that the write in Show fails and the stream tests false after the
  // flush.
  output.setstate(std::ios::badbit);
  EXPECT_EQ(Run({"--format=json", Path("PAY.XRF")}), kViewFailure);
  EXPECT_EQ(errors.str(), "karvo-view: standard output: write error\n");
}

// Differences that could not be written are a failure, not a difference.
TEST_F(ViewRun, DiffThatCannotBeWrittenFails) {
  directory.Write("OLD.XRF", "PAY.XRF,20261222,000,000\r\n\r\n");
  directory.Write("NEW.XRF", "PAY.XRF,20261222,001,000\r\n\r\nPAYMAIN \r\n");
  EXPECT_EQ(Run({"--diff", Path("OLD.XRF"), Path("NEW.XRF")}), kViewDiffers);
  EXPECT_EQ(output.str(), "+ source PAYMAIN\n");
  // Only now, after the same comparison has succeeded with kViewDiffers: the changed status below
  // can then come only from the failed write.
  output.setstate(std::ios::badbit);
  EXPECT_EQ(Run({"--diff", Path("OLD.XRF"), Path("NEW.XRF")}), kViewFailure);
  EXPECT_EQ(errors.str(), "karvo-view: standard output: write error\n");
}

}  // namespace
}  // namespace karvo::view
