#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "scan/parallel.h"

namespace karvo::scan {

/// The size from which ReturnLargeBlocksWhenFreed has a block mapped on its own.
inline constexpr std::size_t kMappedBlockBytes = std::size_t{128} * 1024;

/// Hands the memory freed so far back to the system where the allocator
/// keeps it for later use. The raw calls of the scans are let go in the
/// memory of each scanning thread, which the large lists of the graph made
/// next do not reuse: over ten files of 70 MB, giving it back took the peak
/// from 829 MiB to 692 MiB.
void ReturnFreedMemory();

/// Has every block of 128 KiB or more mapped on its own, and so given back
/// to the system the moment it is freed. The GNU C library does so at first,
/// but raises that size to that of each such block freed, after which the
/// large lists a scan lets go stay in its heaps, beside those made next:
/// the call sites of ten files of 70 MB, made as their raw calls are let
/// go, peaked at 391 MiB with the size raised and at 279 MiB with it kept.
void ReturnLargeBlocksWhenFreed();

/// Has the system provide the memory of the bytes from begin at once, side
/// by side on up to threads threads, rather than one page at a time as each
/// is first written: for room that is then written whole, such as a list
/// made at its size. The list of the 100,000 scans of a tree (27 MB) took
/// 0.02 s to make on one thread, nearly all of it the system's providing
/// its pages. Less than 2 MiB is left as it is, and so is the room where
/// the system cannot provide it so.
void ProvideMemory(void* begin, std::size_t bytes, unsigned threads);

/// The system's part of ProvideMemory, for the whole pages among the bytes
/// from begin, on the calling thread.
void ProvidePages(void* begin, std::size_t bytes);

/// Gives the memory of the bytes from begin back to the system at once, side
/// by side on up to threads threads, for the room of a list about to be let
/// go: a large block freed has the system take back its pages one after the
/// other (the 184 MB of the call sites of ten files of 70 MB took 0.03 to
/// 0.04 s). What the room held is lost. Less than 2 MiB is left as it is,
/// and so is all of it where the system cannot take it back so.
void ReturnMemory(void* begin, std::size_t bytes, unsigned threads);

/// The system's part of ReturnMemory, for the whole pages among the bytes
/// from begin, on the calling thread.
void ReturnPages(void* begin, std::size_t bytes);

/// Room in list for count items more, its memory provided (ProvideMemory):
/// for items then made there, every one of them.
template <typename T>
void ReserveProvided(std::vector<T>& list, std::size_t count, unsigned threads) {
  list.reserve(list.size() + count);
  ProvideMemory(list.data() + list.size(), count * sizeof(T), threads);
}

/// The list grown to size items, the room of those added provided first
/// (ProvideMemory).
template <typename T>
void ResizeProvided(std::vector<T>& list, std::size_t size, unsigned threads) {
  if (size > list.size()) ReserveProvided(list, size - list.size(), threads);
  list.resize(size);
}

/// Lets go of what value holds, its blocks with it, here and now, and
/// leaves it empty. Assigning an empty value does not do it: a string
/// assigned an empty one keeps its block, and so does whatever holds one.
template <typename T>
void LetGo(T& value) {
  T released = std::move(value);
  value = T();
}

/// Lets go of the list, its items first, then its room, whose memory goes
/// back to the system side by side (ReturnMemory).
template <typename T>
void LetGoOfRoom(std::vector<T>& list, unsigned threads) {
  list.clear();
  ReturnMemory(list.data(), list.capacity() * sizeof(T), threads);
  list = std::vector<T>();
}

/// Lets go of the list side by side: the blocks its items hold, if they
/// hold any, then its room (LetGoOfRoom).
template <typename T>
void LetGoOfList(std::vector<T>& list, unsigned threads) {
  if constexpr (!std::is_trivially_destructible_v<T>) {
    ForEachInStretches(list.size(), threads, [&](std::size_t i) { LetGo(list[i]); });
  }
  LetGoOfRoom(list, threads);
}

}  // namespace karvo::scan
