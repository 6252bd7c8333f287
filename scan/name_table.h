#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace karvo::scan {

/// Names one after the other in one text, each found by its number: the
/// ten or so names each small file calls took a string of 32 bytes each.
class NameList {
 public:
  using value_type = std::string_view;
  class const_iterator;

  /// Adds the name at the end; its number.
  std::uint32_t Add(std::string_view name) {
    text_.append(name);
    ends_.push_back(text_.size());
    return static_cast<std::uint32_t>(ends_.size() - 1);
  }
  std::string_view operator[](std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(begin, ends_[i] - begin);
  }
  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  /// The names in the order of their numbers.
  const_iterator begin() const;
  const_iterator end() const;
  /// Room for count names of bytes in all.
  void Reserve(std::size_t count, std::size_t bytes) {
    text_.reserve(bytes);
    ends_.reserve(count);
  }
  /// Gives back the room made for names not added.
  void ShrinkToFit() {
    text_.shrink_to_fit();
    ends_.shrink_to_fit();
  }

 private:
  std::string text_;
  std::vector<std::size_t> ends_;  ///< by name, where it ends in text_
};

/// Walks the names of a list, each a view of the list's text.
class NameList::const_iterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = std::string_view;
  using difference_type = std::ptrdiff_t;
  using pointer = const std::string_view*;
  using reference = const std::string_view&;

  const_iterator() = default;
  const_iterator(const NameList* list, std::size_t number) : list_(list), number_(number) {
    Take();
  }

  reference operator*() const { return name_; }
  pointer operator->() const { return &name_; }
  const_iterator& operator++() {
    ++number_;
    Take();
    return *this;
  }
  bool operator==(const const_iterator& other) const { return number_ == other.number_; }
  bool operator!=(const const_iterator& other) const { return !(*this == other); }

 private:
  void Take() {
    if (list_ != nullptr && number_ < list_->size()) name_ = (*list_)[number_];
  }

  const NameList* list_ = nullptr;
  std::size_t number_ = 0;
  std::string_view name_;
};

inline NameList::const_iterator NameList::begin() const { return const_iterator(this, 0); }
inline NameList::const_iterator NameList::end() const { return const_iterator(this, size()); }

/// A hash of the name for a table of names, taken a word of the name at a
/// time: the library's hash of strings was one in thirty of the
/// instructions of reading small files.
inline std::uint32_t HashOfName(std::string_view name) {
  const auto mix = [](std::uint64_t h) {
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ULL;
    return h ^ (h >> 29);
  };
  const char* at = name.data();
  std::size_t left = name.size();
  std::uint64_t h = left * 0x9E3779B97F4A7C15ULL;
  for (; left >= 8; at += 8, left -= 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, 8);
    h = mix(h ^ word);
  }
  if (left > 0) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < left; ++i) {
      word |= std::uint64_t{static_cast<unsigned char>(at[i])} << (8 * i);
    }
    h = mix(h ^ word);
  }
  h *= 0x94D049BB133111EBULL;
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

/// Names, each once, numbered in the order they were first added, and found
/// by a table of slots probed in turn from each name's hash. A hash map
/// made a node for each name, and a string for each long one: the names a
/// small file declares and calls took two dozen blocks of the heap, where
/// these take a few. Empty, it holds no memory.
class NameTable {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;

  /// The name's number, and whether it is new.
  std::pair<std::uint32_t, bool> Add(std::string_view name);
  /// The name's number; kNone for a name not added.
  std::uint32_t Find(std::string_view name) const;
  std::string_view operator[](std::size_t i) const { return names_[i]; }
  std::size_t size() const { return names_.size(); }
  bool empty() const { return names_.size() == 0; }
  /// Room for count names of bytes in all, made at once.
  void Reserve(std::size_t count, std::size_t bytes);
  /// The names, by their numbers; the table is left empty.
  NameList TakeNames() && {
    slots_ = std::vector<Slot>();
    return std::move(names_);
  }

 private:
  struct Slot {
    std::uint32_t name = kNone;  ///< its number
    std::uint32_t hash = 0;      ///< its name's hash
  };

  /// The slot that holds the name, or the empty one where it would go.
  std::size_t SlotOf(std::string_view name, std::uint32_t hash) const;
  /// A table of count slots (a power of two) holding the names added.
  void MakeSlots(std::size_t count);

  NameList names_;
  /// None, or a power of two more than twice the names.
  std::vector<Slot> slots_;
};

}  // namespace karvo::scan
