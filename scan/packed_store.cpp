#include "scan/packed_store.h"

#include <algorithm>

#include "scan/freed_memory.h"

namespace karvo::scan {

PackedStore::~PackedStore() {
  for (const Chunk& chunk : chunks_) ReturnPages(chunk.bytes.get(), chunk.size);
}

std::uint8_t* PackedStore::Room(std::size_t bytes) {
  if (bytes > left_) {
    const std::size_t chunk = std::max(bytes, chunkBytes_);
    // Not zeroed: a page of it the lists never reach is never provided.
    chunks_.push_back(Chunk{std::unique_ptr<std::uint8_t[]>(new std::uint8_t[chunk]), chunk});
    next_ = chunks_.back().bytes.get();
    left_ = chunk;
  }
  std::uint8_t* const room = next_;
  next_ += bytes;
  left_ -= bytes;
  return room;
}

}  // namespace karvo::scan
