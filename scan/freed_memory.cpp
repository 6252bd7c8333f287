#include "scan/freed_memory.h"

#include <algorithm>

#include "scan/parallel.h"

namespace karvo::scan {

void ProvideMemory(void* begin, std::size_t bytes, unsigned threads) {
  // Asked for side by side, the room of each of the 75 parts of the call
  // sites of a tree, of some 400 KB, took longer than its pages one by one.
  constexpr std::size_t kLeastProvided = std::size_t{2} * 1024 * 1024;
  if (bytes < kLeastProvided) return;
  constexpr std::size_t kStretch = std::size_t{256} * 1024;
  char* const first = static_cast<char*>(begin);
  ForEachIndex((bytes + kStretch - 1) / kStretch, threads, [&](std::size_t s) {
    const std::size_t offset = s * kStretch;
    ProvidePages(first + offset, std::min(kStretch, bytes - offset));
  });
}

}  // namespace karvo::scan
