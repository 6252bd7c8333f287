#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

#include "scan/freed_memory.h"

namespace karvo::scan {

/// A list that grows in pieces, as a deque does, so that it never holds its
/// old and its new room at once, nor more than one piece of room unused; but
/// it takes no room while empty, and its pieces grow with it, doubling from
/// 16 items to 4,096, then each of kLargestChunk: a file of a few calls takes
/// a few hundred bytes, where a deque takes its map and a piece of 512 bytes
/// even when empty.
template <typename T>
class ChunkedList {
  template <bool kConst>
  class Iterator;

 public:
  using value_type = T;
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;

  /// A small file's raw calls, a dozen or so, fit the first piece: from 8
  /// they took two pieces and a list of them.
  static constexpr std::size_t kFirstChunk = 16;
  static constexpr std::size_t kLastDoublingChunk = 4096;
  /// A piece after those that double takes a block that the system maps on
  /// its own, and so takes back the moment the list lets it go: of 28-byte
  /// raw calls, 4,096 took 112 KiB, and left in the heaps as they were let
  /// go, the ten files of 70 MB peaked at 371 MiB, not 280 MiB.
  static constexpr std::size_t kLargestChunk =
      std::max(kLastDoublingChunk, (kMappedBlockBytes + sizeof(T) - 1) / sizeof(T));
  static_assert(kLargestChunk * sizeof(T) >= kMappedBlockBytes);

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  T& operator[](std::size_t index) {
    const Place place = PlaceOf(index);
    return chunks_[place.chunk][place.offset];
  }
  const T& operator[](std::size_t index) const {
    const Place place = PlaceOf(index);
    return chunks_[place.chunk][place.offset];
  }
  T& back() { return chunks_.back().back(); }
  const T& back() const { return chunks_.back().back(); }

  void push_back(T item) {
    if (chunks_.empty() || chunks_.back().size() == ChunkSize(chunks_.size() - 1)) {
      chunks_.emplace_back();
      chunks_.back().reserve(ChunkSize(chunks_.size() - 1));
    }
    chunks_.back().push_back(std::move(item));
    ++size_;
  }

  /// Cuts the list to its first count items (count is at most its size).
  void resize(std::size_t count) {
    if (count >= size_) return;
    if (count == 0) {
      clear();
      return;
    }
    const Place last = PlaceOf(count - 1);
    chunks_.resize(last.chunk + 1);
    chunks_.back().resize(last.offset + 1);
    size_ = count;
  }

  void clear() {
    chunks_.clear();
    size_ = 0;
  }

  /// Gives up the room the last piece does not use, and that of pieces let go.
  void shrink_to_fit() {
    if (!chunks_.empty()) chunks_.back().shrink_to_fit();
    chunks_.shrink_to_fit();
  }

  iterator begin() { return iterator(&chunks_, 0); }
  iterator end() { return iterator(&chunks_, chunks_.size()); }
  const_iterator begin() const { return const_iterator(&chunks_, 0); }
  const_iterator end() const { return const_iterator(&chunks_, chunks_.size()); }

 private:
  /// The items of the pieces that double, kFirstChunk to kLastDoublingChunk.
  static constexpr std::size_t kDoublingItems = 2 * kLastDoublingChunk - kFirstChunk;
  static constexpr std::size_t kDoublingChunks = 9;
  static_assert(kFirstChunk << (kDoublingChunks - 1) == kLastDoublingChunk);

  struct Place {
    std::size_t chunk;
    std::size_t offset;
  };

  static std::size_t ChunkSize(std::size_t chunk) {
    return chunk < kDoublingChunks ? kFirstChunk << chunk : kLargestChunk;
  }

  static Place PlaceOf(std::size_t index) {
    if (index >= kDoublingItems) {
      const std::size_t beyond = index - kDoublingItems;
      return {kDoublingChunks + beyond / kLargestChunk, beyond % kLargestChunk};
    }
    // Chunk c begins at item kFirstChunk * (2^c - 1).
    const std::size_t scaled = index / kFirstChunk + 1;
    std::size_t chunk = 0;
    while ((scaled >> (chunk + 1)) != 0) ++chunk;
    return {chunk, index - kFirstChunk * ((std::size_t{1} << chunk) - 1)};
  }

  /// Walks the pieces in turn: an item is one step from the one before it.
  template <bool kConst>
  class Iterator {
    using Chunks =
        std::conditional_t<kConst, const std::vector<std::vector<T>>, std::vector<std::vector<T>>>;

   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = std::conditional_t<kConst, const T*, T*>;
    using reference = std::conditional_t<kConst, const T&, T&>;

    Iterator() = default;
    Iterator(Chunks* chunks, std::size_t chunk) : chunks_(chunks), chunk_(chunk) {}

    reference operator*() const { return (*chunks_)[chunk_][offset_]; }
    pointer operator->() const { return &(*chunks_)[chunk_][offset_]; }
    Iterator& operator++() {
      if (++offset_ == (*chunks_)[chunk_].size()) {
        ++chunk_;
        offset_ = 0;
      }
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& other) const {
      return chunk_ == other.chunk_ && offset_ == other.offset_;
    }
    bool operator!=(const Iterator& other) const { return !(*this == other); }

   private:
    Chunks* chunks_ = nullptr;
    std::size_t chunk_ = 0;
    std::size_t offset_ = 0;
  };

  std::vector<std::vector<T>> chunks_;
  std::size_t size_ = 0;
};

}  // namespace karvo::scan
