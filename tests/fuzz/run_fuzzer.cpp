// Feeds arbitrary bytes through a whole run: the bytes are split at each NUL
// into up to twelve source files, which are read, analysed and reported on.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fake_system.h"
#include "run/run_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  karvo::FakeSystem system;
  system.readChunk = 1 + size % 97;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  for (int file = 0; file < 12 && start <= bytes.size(); ++file) {
    std::size_t end = bytes.find('\0', start);
    if (end == std::string::npos) end = bytes.size();
    system.files["S" + std::to_string(10 + file) + ".PL1"] = bytes.substr(start, end - start);
    start = end + 1;
  }
  static const auto run = std::make_unique<karvo::Run>();
  *run = karvo::Run{};
  karvo::RunProgram(*run, karvo::Text<128>("S*.PL1 /T"), system);
  return 0;
}
