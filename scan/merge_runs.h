#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace karvo::scan {

/// Merges the two runs of the list that are each in order, [0, middle) and
/// [middle, end), as a stable merge does (of equal items, those of the
/// first run first), in place: the order of the items is found first, by
/// their indexes, then each is moved along the cycles of that order. It
/// takes four bytes an item, where a merge takes a copy of the shorter run.
/// At most 2^32 - 1 items.
template <typename T, typename Before>
void MergeRuns(std::vector<T>& list, std::size_t middle, std::size_t end, const Before& before) {
  // from[i]: the index of the item that is to stand at i.
  std::vector<std::uint32_t> from(end);
  std::uint32_t a = 0;
  auto b = static_cast<std::uint32_t>(middle);
  for (std::uint32_t& item : from) {
    const bool takeB = a == middle || (b != end && before(list[b], list[a]));
    item = takeB ? b++ : a++;
  }
  for (std::uint32_t start = 0; start < end; ++start) {
    if (from[start] == start) continue;
    T held = std::move(list[start]);
    std::uint32_t at = start;
    while (from[at] != start) {
      const std::uint32_t next = from[at];
      list[at] = std::move(list[next]);
      from[at] = at;
      at = next;
    }
    list[at] = std::move(held);
    from[at] = at;
  }
}

}  // namespace karvo::scan
