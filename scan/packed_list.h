#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "scan/packed_store.h"

namespace karvo::scan {

/// Where packed bytes are written: counted only, for the room to make, or
/// counted and written into that room.
class PackedWriter {
 public:
  explicit PackedWriter(std::uint8_t* out = nullptr) : out_(out) {}

  void Byte(std::uint8_t byte) {
    if (out_ != nullptr) out_[size_] = byte;
    ++size_;
  }
  /// A number in 7 bits a byte, lowest first, the top bit telling that more follow.
  void Number(std::uint64_t number) {
    for (; number >= 0x80; number >>= 7) Byte(static_cast<std::uint8_t>(number | 0x80));
    Byte(static_cast<std::uint8_t>(number));
  }
  /// The bytes of text, after their count.
  void Text(std::string_view text) {
    Number(text.size());
    if (out_ != nullptr) std::copy(text.begin(), text.end(), out_ + size_);
    size_ += text.size();
  }
  std::size_t size() const { return size_; }

 private:
  std::uint8_t* out_;
  std::size_t size_ = 0;
};

/// Reads back what a PackedWriter wrote, in the same order.
class PackedReader {
 public:
  explicit PackedReader(const std::uint8_t* at) : at_(at) {}

  std::uint8_t Byte() { return *at_++; }
  /// A number written as a field of four bytes.
  std::uint32_t Number() { return static_cast<std::uint32_t>(LongNumber()); }
  std::uint64_t LongNumber() {
    std::uint64_t number = 0;
    for (unsigned shift = 0;; shift += 7) {
      const std::uint8_t byte = *at_++;
      number |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) return number;
    }
  }
  /// Where the next byte is read.
  const std::uint8_t* At() const { return at_; }
  std::string_view Text() {
    const std::uint64_t size = LongNumber();
    const std::string_view text(reinterpret_cast<const char*>(at_), size);
    at_ += size;
    return text;
  }

 private:
  const std::uint8_t* at_;
};

/// A number that may go back as well as forth (a line after a member read
/// in place) written as the step from the one before, which is small: a
/// signed step, modulo 2^32, with its sign in the lowest bit.
inline std::uint32_t StepBetween(std::uint32_t from, std::uint32_t to) {
  const std::uint32_t step = to - from;
  return (step << 1) ^ (0U - (step >> 31));
}
inline std::uint32_t Stepped(std::uint32_t from, std::uint32_t written) {
  return from + ((written >> 1) ^ (0U - (written & 1)));
}

/// One file's list of something the reader finds (calls, blocks): while the
/// file is read, a list the reader adds to and changes (Growing); once it
/// is read, packed (Pack) into a few bytes an item in the room of a store,
/// read back in order. Held for every file until the graph is made, such
/// lists took a block of the heap or more each, and their items room for
/// fields that most leave empty. The packed bytes stand in the store: a
/// copy of the list reads the same bytes, and either is read only while
/// the store lives (a file's scan holds its store).
///
/// Coding gives the packed form: a State that both ways start from and
/// carry from item to item, Put(item, state, writer) and Get(reader, state,
/// item), the last into an item read before, so that its room is used again.
template <typename List, typename Coding>
class PackedList {
 public:
  using value_type = typename List::value_type;
  class const_iterator;

  PackedList() = default;
  PackedList(const PackedList& other) : packed_(other.packed_) {
    if (other.growing_) growing_ = std::make_unique<List>(*other.growing_);
  }
  PackedList& operator=(const PackedList& other) {
    if (this != &other) *this = PackedList(other);
    return *this;
  }
  PackedList(PackedList&& other) noexcept
      : growing_(std::move(other.growing_)), packed_(std::exchange(other.packed_, nullptr)) {}
  PackedList& operator=(PackedList&& other) noexcept {
    growing_ = std::move(other.growing_);
    packed_ = std::exchange(other.packed_, nullptr);
    return *this;
  }

  /// The list while the file is read. Empty, and not to be added to, once packed.
  List& Growing() {
    if (!growing_) growing_ = std::make_unique<List>();
    return *growing_;
  }

  /// Packs the items of Growing(), which goes, into room of the store:
  /// their count, then the items.
  void Pack(PackedStore& store) {
    if (!growing_ || growing_->empty()) {
      growing_.reset();
      return;
    }
    PackedWriter counter;
    Write(counter);
    std::uint8_t* const packed = store.Room(counter.size());
    PackedWriter writer(packed);
    Write(writer);
    packed_ = packed;
    growing_.reset();
  }

  std::size_t size() const {
    if (packed_) return PackedReader(packed_).LongNumber();
    return growing_ ? growing_->size() : 0;
  }
  bool empty() const { return size() == 0; }
  /// The items in order, packed or not.
  const_iterator begin() const {
    if (packed_) {
      PackedReader reader(packed_);
      const std::size_t count = reader.LongNumber();
      return const_iterator(reader.At(), count);
    }
    return growing_ ? const_iterator(std::as_const(*growing_).begin()) : end();
  }
  const_iterator end() const {
    if (packed_ || !growing_) return const_iterator(nullptr, 0);
    return const_iterator(std::as_const(*growing_).end());
  }

  /// The packed items, for a view of them (PackedView); none while the
  /// list is read or when it is empty.
  const std::uint8_t* PackedBytes() const { return packed_; }
  /// Whether the list is packed or empty: whether a view reads it all.
  bool Packed() const { return !growing_ || growing_->empty(); }
  /// A list that reads packed bytes of another, in the same store.
  static PackedList Viewing(const std::uint8_t* packed) {
    PackedList list;
    list.packed_ = packed;
    return list;
  }

  /// Calls take(item) for each item in order, then lets go of them all.
  template <typename Take>
  void TakeEach(const Take& take) {
    for (const value_type& item : *this) take(item);
    *this = PackedList();
  }

 private:
  void Write(PackedWriter& writer) const {
    writer.Number(growing_->size());
    typename Coding::State state;
    for (const value_type& item : *growing_) Coding::Put(item, state, writer);
  }

  /// Each list takes 16 bytes in the scan of every file, where the list
  /// read and the packed one beside it took 48 to 56: the list read is
  /// made only while the file is read, and the count of the packed items
  /// stands before them.
  std::unique_ptr<List> growing_;
  const std::uint8_t* packed_ = nullptr;
};

/// The items of a packed list, read where it packed them: 8 bytes, where
/// the list takes 16 for the list read, for every scan while the graph is
/// made. Read only while the store that holds them lives.
template <typename Packed>
class PackedView {
 public:
  PackedView() = default;
  explicit PackedView(const Packed& list) : bytes_(list.PackedBytes()) {
    if (!list.Packed()) throw std::logic_error("a list is viewed once it is packed");
  }

  Packed List() const { return Packed::Viewing(bytes_); }

 private:
  const std::uint8_t* bytes_ = nullptr;
};

/// Walks the list while the file is read, and reads the packed items after.
template <typename List, typename Coding>
class PackedList<List, Coding>::const_iterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = typename List::value_type;
  using difference_type = std::ptrdiff_t;
  using pointer = const value_type*;
  using reference = const value_type&;

  reference operator*() const { return Packed() ? item_ : *growing_; }
  pointer operator->() const { return &**this; }
  const_iterator& operator++() {
    if (!Packed()) {
      ++growing_;
    } else if (--left_ > 0) {
      Coding::Get(source_, state_, item_);
    }
    return *this;
  }
  bool operator==(const const_iterator& other) const {
    return growing_ == other.growing_ && left_ == other.left_;
  }
  bool operator!=(const const_iterator& other) const { return !(*this == other); }

 private:
  friend class PackedList;
  static constexpr std::size_t kGrowing = ~std::size_t{0};

  explicit const_iterator(typename List::const_iterator growing)
      : growing_(growing), source_(nullptr), left_(kGrowing) {}
  const_iterator(const std::uint8_t* packed, std::size_t left) : source_(packed), left_(left) {
    if (left_ > 0) Coding::Get(source_, state_, item_);
  }

  bool Packed() const { return left_ != kGrowing; }

  typename List::const_iterator growing_{};
  PackedReader source_;
  typename Coding::State state_;
  /// The packed items still to read, this one among them; kGrowing while
  /// the list is walked.
  std::size_t left_;
  value_type item_;
};

}  // namespace karvo::scan
