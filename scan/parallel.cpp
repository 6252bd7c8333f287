#include "scan/parallel.h"

#include <algorithm>
#include <array>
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
  const std::size_t stretches = std::max(1U, threads);
  const std::size_t round = kStretch * stretches;
  // Two rounds of texts: the one made before is written while the next is
  // made, by whichever thread takes that one more task. Written between
  // rounds, the calls of ten files of 70 MB took 0.28 s to write, the
  // threads waiting on the writing for most of it.
  std::array<std::vector<std::string>, 2> texts{std::vector<std::string>(stretches),
                                                std::vector<std::string>(stretches)};
  const auto write = [&out](const std::vector<std::string>& roundTexts) {
    for (const std::string& text : roundTexts) {
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
  };
  std::size_t made = 0;  ///< rounds made so far
  for (std::size_t first = 0; first < count; first += round, ++made) {
    std::vector<std::string>& making = texts[made % 2];
    const std::vector<std::string>& writing = texts[(made + 1) % 2];
    // Task 0, handed out first, writes; each other one makes a stretch.
    ForEachIndex(stretches + 1, threads, [&](std::size_t task) {
      if (task == 0) {
        if (made > 0) write(writing);
        return;
      }
      std::string& text = making[task - 1];
      text.clear();
      const std::size_t begin = std::min(count, first + (task - 1) * kStretch);
      const std::size_t end = std::min(count, begin + kStretch);
      for (std::size_t i = begin; i < end; ++i) make(i, text);
    });
  }
  if (made > 0) write(texts[(made - 1) % 2]);
}

}  // namespace karvo::scan
