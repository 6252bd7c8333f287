/*
 * Adding and finding share one linear probe, which may stop at the first empty slot because names
 * are never removed.
 */
#include "scan/external_names.h"

#include "scan/name_table.h"

namespace karvo::scan {

namespace {

// Capacity 5 gives 16 slots: 8 is less than 10, so the count doubles once.
std::size_t SlotCount(std::size_t capacity) {
  std::size_t count = 8;
  while (count < 2 * capacity) count *= 2;
  return count;
}

}  // namespace

ExternalNames::ExternalNames(std::size_t capacity) : slots_(SlotCount(capacity)) {
  named_.reserve(capacity);
}

std::pair<const ExternalName*, bool> ExternalNames::TryAdd(std::string_view name,
                                                           const ExternalName& entry) {
  const std::uint32_t hash = HashOfName(name);
  Slot& slot = slots_[SlotOf(name, hash)];
  if (slot.named != kEmpty) return {&named_[slot.named].entry, false};
  // The index is taken before the push, while the size is still the new name's place.
  slot = Slot{static_cast<std::uint32_t>(named_.size()), hash};
  named_.push_back(Named{name, entry});
  return {&named_.back().entry, true};
}

const ExternalName* ExternalNames::Find(std::string_view name) const {
  const Slot& slot = slots_[SlotOf(name, HashOfName(name))];
  return slot.named == kEmpty ? nullptr : &named_[slot.named].entry;
}

std::size_t ExternalNames::SlotOf(std::string_view name, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  // The loop ends because at least half the slots stay empty while the capacity is kept.
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.named == kEmpty) return i;
    if (slot.hash == hash && named_[slot.named].name == name) return i;
  }
}

}  // namespace karvo::scan
