#include "scan/name_table.h"

namespace karvo::scan {

namespace {

/// Room made with the first name: sixteen slots.
constexpr std::size_t kFirstNames = 7;
constexpr std::size_t kFirstNameBytes = 8;

/// The fewest slots, a power of two, that hold count names less than half
/// full: a table made at its size, as a block keeps the few names called
/// in it, takes no more.
std::size_t SlotsFor(std::size_t count) {
  std::size_t slots = 4;
  while (slots <= 2 * count) slots *= 2;
  return slots;
}

}  // namespace

std::pair<std::uint32_t, bool> NameTable::Add(std::string_view name) {
  // Room for the first few names at once: grown from nothing, a list of a
  // dozen names took a dozen blocks of the heap.
  if (slots_.empty()) Reserve(kFirstNames, kFirstNames * kFirstNameBytes);
  if (slots_.size() <= 2 * (names_.size() + 1)) MakeSlots(SlotsFor(names_.size() + 1));
  const std::uint32_t hash = HashOfName(name);
  Slot& slot = slots_[SlotOf(name, hash)];
  if (slot.name != kNone) return {slot.name, false};
  slot = Slot{names_.Add(name), hash};
  return {slot.name, true};
}

std::uint32_t NameTable::Find(std::string_view name) const {
  if (slots_.empty()) return kNone;
  return slots_[SlotOf(name, HashOfName(name))].name;
}

void NameTable::Reserve(std::size_t count, std::size_t bytes) {
  names_.Reserve(count, bytes);
  if (slots_.size() <= 2 * count) MakeSlots(SlotsFor(count));
}

std::size_t NameTable::SlotOf(std::string_view name, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.name == kNone) return i;
    if (slot.hash == hash && names_[slot.name] == name) return i;
  }
}

void NameTable::MakeSlots(std::size_t count) {
  // Each slot keeps its name's hash, which places it anew.
  std::vector<Slot> slots(count);
  const std::size_t mask = count - 1;
  for (const Slot& slot : slots_) {
    if (slot.name == kNone) continue;
    std::size_t i = slot.hash & mask;
    while (slots[i].name != kNone) i = (i + 1) & mask;
    slots[i] = slot;
  }
  slots_ = std::move(slots);
}

}  // namespace karvo::scan
