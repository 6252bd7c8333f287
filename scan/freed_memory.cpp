#include "scan/freed_memory.h"

#include <algorithm>
#include <cstdint>

#include "scan/parallel.h"

namespace karvo::scan {

namespace {

/// Calls pages(begin, bytes) for each stretch of the bytes from begin that
/// lies in one stretch of 2 MiB of addresses, the room of one table of pages
/// of the system's, side by side: threads that filled or emptied one table
/// waited on each other for it. Less than 2 MiB is left as it is: asked for
/// side by side, the room of each of the 75 parts of the call sites of a
/// tree, of some 400 KB, took longer than its pages one by one.
template <typename Pages>
void InStretchesOfAddresses(void* begin, std::size_t bytes, unsigned threads, const Pages& pages) {
  constexpr std::size_t kStretch = std::size_t{2} * 1024 * 1024;
  if (bytes < kStretch) return;
  char* const first = static_cast<char*>(begin);
  const std::size_t lead = reinterpret_cast<std::uintptr_t>(first) % kStretch;
  ForEachIndex((lead + bytes + kStretch - 1) / kStretch, threads, [&](std::size_t s) {
    const std::size_t from = s == 0 ? 0 : s * kStretch - lead;
    const std::size_t to = std::min(bytes, (s + 1) * kStretch - lead);
    pages(first + from, to - from);
  });
}

}  // namespace

void ProvideMemory(void* begin, std::size_t bytes, unsigned threads) {
  InStretchesOfAddresses(begin, bytes, threads, ProvidePages);
}

void ReturnMemory(void* begin, std::size_t bytes, unsigned threads) {
  InStretchesOfAddresses(begin, bytes, threads, ReturnPages);
}

}  // namespace karvo::scan
