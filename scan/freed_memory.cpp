#include "scan/freed_memory.h"

#include <algorithm>
#include <cstdint>

#include "scan/parallel.h"

namespace karvo::scan {

void ProvideMemory(void* begin, std::size_t bytes, unsigned threads) {
  // Asked for side by side, the room of each of the 75 parts of the call
  // sites of a tree, of some 400 KB, took longer than its pages one by one.
  constexpr std::size_t kLeastProvided = std::size_t{2} * 1024 * 1024;
  if (bytes < kLeastProvided) return;
  // A stretch for each 2 MiB of addresses, the room of one table of pages of
  // the system's: threads that filled one table waited on each other for it.
  constexpr std::size_t kStretch = std::size_t{2} * 1024 * 1024;
  char* const first = static_cast<char*>(begin);
  const std::size_t lead = reinterpret_cast<std::uintptr_t>(first) % kStretch;
  ForEachIndex((lead + bytes + kStretch - 1) / kStretch, threads, [&](std::size_t s) {
    const std::size_t from = s == 0 ? 0 : s * kStretch - lead;
    const std::size_t to = std::min(bytes, (s + 1) * kStretch - lead);
    ProvidePages(first + from, to - from);
  });
}

}  // namespace karvo::scan
