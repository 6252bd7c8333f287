#include "scan/parallel.h"

#include <algorithm>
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

void WriteInOrder(std::size_t count, unsigned threads,
                  const std::function<void(std::size_t, std::string&)>& make, std::ostream& out) {
  constexpr std::size_t kStretch = 4096;
  std::vector<std::string> texts(std::max(1U, threads));
  const std::size_t round = kStretch * texts.size();
  for (std::size_t first = 0; first < count; first += round) {
    ForEachIndex(texts.size(), threads, [&](std::size_t t) {
      std::string& text = texts[t];
      text.clear();
      const std::size_t begin = std::min(count, first + t * kStretch);
      const std::size_t end = std::min(count, begin + kStretch);
      for (std::size_t i = begin; i < end; ++i) make(i, text);
    });
    for (const std::string& text : texts) {
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
  }
}

}  // namespace karvo::scan
