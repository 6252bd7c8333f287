#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace karvo::scan {

/// Memory for the packed lists of the files one thread reads one after the
/// other, given back whole when the store goes, with the last scan that
/// holds it: the pages of its chunks go back to the system at once, so
/// that the call sites made as the scans are resolved do not come on top
/// of them. In a block of the heap each, the lists of a tree of 100,000
/// files stood among the blocks of everything else read: let go, they gave
/// nothing back, and the tree peaked at 125.5 MiB, not 115.8.
class PackedStore {
 public:
  /// Room is made in chunks of chunkBytes or more; with none, each room is
  /// a chunk of its own size (a store for one file).
  explicit PackedStore(std::size_t chunkBytes = 0) : chunkBytes_(chunkBytes) {}
  PackedStore(const PackedStore&) = delete;
  PackedStore& operator=(const PackedStore&) = delete;
  /// Gives the pages of its chunks back to the system as it lets go of them.
  ~PackedStore();

  /// Room for bytes, not zeroed, that stays as long as the store.
  std::uint8_t* Room(std::size_t bytes);

 private:
  struct Chunk {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
  };
  std::vector<Chunk> chunks_;
  std::uint8_t* next_ = nullptr;
  std::size_t left_ = 0;
  std::size_t chunkBytes_;
};

}  // namespace karvo::scan
