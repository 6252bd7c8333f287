#include "platform/signal_cleanup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/posix_system.h"

namespace karvo {
namespace {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path;
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "karvo-signal-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
  }
  ~TempDir() { fs::remove_all(path); }

  std::vector<std::string> List() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A report half written through the real POSIX layer when the signal comes:
// the process ends as the signal ends it, the temporary file is gone and the
// earlier report is as it was.
TEST(SignalCleanup, SignalDuringAReportRemovesItsTemporaryFile) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    TempDir dir;
    std::ofstream(dir.path / "R.XRF", std::ios::binary) << "earlier report";
    const std::string report = (dir.path / "R.XRF").string();
    EXPECT_EXIT(
        {
          PosixSystem system;
          if (!system.CreateReport(report) || !system.WriteReport("half a report")) std::abort();
          std::raise(signal);
        },
        ::testing::KilledBySignal(signal), "")
        << "signal " << signal;
    EXPECT_EQ(dir.List(), std::vector<std::string>{"R.XRF"}) << "signal " << signal;
    EXPECT_EQ(Read(dir.path / "R.XRF"), "earlier report") << "signal " << signal;
  }
}

// After the report is committed or discarded, a signal removes nothing.
TEST(SignalCleanup, SignalAfterTheReportLeavesEveryFile) {
  TempDir dir;
  const std::string report = (dir.path / "R.XRF").string();
  const std::string kept = (dir.path / "KEPT").string();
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
  EXPECT_EQ(Read(dir.path / "R.XRF"), "report");
}

}  // namespace
}  // namespace karvo
