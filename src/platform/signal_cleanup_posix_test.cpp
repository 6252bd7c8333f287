#include "platform/signal_cleanup.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/posix_system.h"
#include "scoped_temp_dir.h"

namespace karvo {
namespace {

using testing::ScopedTempDir;

// A report half written through the real POSIX layer when the signal comes:
// the process ends as the signal ends it, the temporary file is gone and the
// earlier report is as it was.
TEST(SignalCleanup, SignalDuringAReportRemovesItsTemporaryFile) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    ScopedTempDir dir;
    dir.Write("R.XRF", "earlier report");
    const std::string report = dir.PathOf("R.XRF");
    EXPECT_EXIT(
        {
          PosixSystem system;
          if (!system.CreateReport(report) || !system.WriteReport("half a report")) std::abort();
          std::raise(signal);
        },
        ::testing::KilledBySignal(signal), "")
        << "signal " << signal;
    EXPECT_EQ(dir.List(), std::vector<std::string>{"R.XRF"}) << "signal " << signal;
    EXPECT_EQ(dir.Read("R.XRF"), "earlier report") << "signal " << signal;
  }
}

// A run started with a signal ignored (as nohup starts it) leaves it ignored:
// the signal neither ends the run nor takes its report away.
TEST(SignalCleanup, SignalIgnoredAtTheStartStaysIgnored) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    ScopedTempDir dir;
    const std::string report = dir.PathOf("R.XRF");
    EXPECT_EXIT(
        {
          std::signal(signal, SIG_IGN);
          {
            PosixSystem system;
            if (!system.CreateReport(report) || !system.WriteReport("report")) std::abort();
            std::raise(signal);
            if (!system.CommitReport()) std::abort();
          }
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "")
        << "signal " << signal;
    EXPECT_EQ(dir.List(), std::vector<std::string>{"R.XRF"}) << "signal " << signal;
    EXPECT_EQ(dir.Read("R.XRF"), "report") << "signal " << signal;
  }
}

// After the report is committed or discarded, a signal removes nothing.
TEST(SignalCleanup, SignalAfterTheReportLeavesEveryFile) {
  ScopedTempDir dir;
  const std::string report = dir.PathOf("R.XRF");
  const std::string kept = dir.PathOf("KEPT");
  EXPECT_EXIT(
      {
        PosixSystem system;
        if (!system.CreateReport(report) || !system.WriteReport("report")) std::abort();
        if (!system.CommitReport()) std::abort();
        RemoveOnSignal(kept.c_str());
        ForgetRemoveOnSignal();
        std::ofstream(kept) << "kept";
        std::raise(SIGTERM);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"KEPT", "R.XRF"}));
  EXPECT_EQ(dir.Read("R.XRF"), "report");
}

}  // namespace
}  // namespace karvo
