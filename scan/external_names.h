#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "scan/location.h"

namespace karvo::scan {

/// An external name of the scanned set: the procedure it names and where.
struct ExternalName {
  std::uint32_t procedure = 0;
  Location at;
};

/// The external names of a set, found by name, in one list of names and one
/// table of slots probed in turn from a name's hash. Each slot holds a part
/// of its name's hash, so that a name not in the set is mostly told apart
/// without reading a name of the set. A node per name, as a hash map makes
/// them, took 0.018 s to let go for the 100,282 names of a tree of 100,000
/// files. The names are views: what they view must outlive the table.
class ExternalNames {
 public:
  /// Room for at most capacity names, made at once, so that the names'
  /// places never move.
  explicit ExternalNames(std::size_t capacity);

  /// The name's entry, and whether it is new: a name added before keeps
  /// its first entry. No more names than the capacity may be added.
  std::pair<const ExternalName*, bool> TryAdd(std::string_view name, const ExternalName& entry);
  /// The name's entry; null for a name not added.
  const ExternalName* Find(std::string_view name) const;

 private:
  struct Named {
    std::string_view name;
    ExternalName entry;
  };
  struct Slot {
    std::uint32_t named = kEmpty;  ///< its index in named_
    std::uint32_t hash = 0;        ///< its name's hash
  };
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;

  /// The slot that holds the name, or the empty one where it would go.
  std::size_t SlotOf(std::string_view name, std::uint32_t hash) const;

  std::vector<Named> named_;
  std::vector<Slot> slots_;  ///< a power of two, at least twice the capacity
};

}  // namespace karvo::scan
