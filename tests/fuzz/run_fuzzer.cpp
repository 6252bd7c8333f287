// Feeds arbitrary bytes through whole runs: the bytes are split at each NUL
// into up to twelve source files, which are read, analysed and reported on,
// once one after the other and once each on a thread of its own; both runs
// must show and write the same.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "fake_system.h"
#include "run/run_driver.h"

namespace {

struct RunSeen {
  int exitStatus;
  std::string console;
  std::map<std::string, std::string> files;
};

RunSeen RunOn(const std::map<std::string, std::string>& sources, std::size_t readChunk,
              std::size_t concurrentSources) {
  karvo::FakeSystem system;
  system.readChunk = readChunk;
  system.concurrentSources = concurrentSources;
  system.files = sources;
  static const auto run = std::make_unique<karvo::Run>();
  *run = karvo::Run{};
  const int exitStatus = karvo::RunProgram(*run, karvo::Text<128>("S*.PL1 /T"), system);
  return {exitStatus, system.console, system.files};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::map<std::string, std::string> sources;
  std::size_t start = 0;
  for (int file = 0; file < 12 && start <= bytes.size(); ++file) {
    std::size_t end = bytes.find('\0', start);
    if (end == std::string::npos) end = bytes.size();
    sources["S" + std::to_string(10 + file) + ".PL1"] = bytes.substr(start, end - start);
    start = end + 1;
  }
  const std::size_t readChunk = 1 + size % 97;
  const RunSeen oneAfterTheOther = RunOn(sources, readChunk, 1);
  const RunSeen concurrent = RunOn(sources, readChunk, karvo::kSourceSlots);
  if (oneAfterTheOther.exitStatus != concurrent.exitStatus ||
      oneAfterTheOther.console != concurrent.console ||
      oneAfterTheOther.files != concurrent.files) {
    __builtin_trap();
  }
  return 0;
}
