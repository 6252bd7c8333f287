#include "scan/parallel.h"

#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace karvo::scan {

void ForEachIndex(std::size_t count, unsigned threads,
                  const std::function<void(std::size_t)>& work) {
  std::atomic<std::size_t> next{0};
  const auto takeIndexes = [&] {
    for (std::size_t i; (i = next++) < count;) work(i);
  };
  std::vector<std::thread> workers;
  for (unsigned t = 1; t < threads && t < count; ++t) {
    try {
      workers.emplace_back(takeIndexes);
    } catch (const std::system_error&) {
      break;
    }
  }
  takeIndexes();
  for (std::thread& worker : workers) worker.join();
}

}  // namespace karvo::scan
