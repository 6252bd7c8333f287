#include "scan/packed_store.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace karvo::scan {
namespace {

// Rooms of sizes below, at and above the chunk, and a room of nothing: each
// keeps what was written into it while the rooms after it are written.
TEST(PackedStoreTest, EachRoomKeepsItsBytes) {
  for (const std::size_t chunk : {std::size_t{0}, std::size_t{64}}) {
    PackedStore store(chunk);
    const std::vector<std::size_t> sizes = {10, 54, 1, 64, 0, 200, 3, 63};
    std::vector<std::uint8_t*> rooms;
    for (std::size_t r = 0; r < sizes.size(); ++r) {
      rooms.push_back(store.Room(sizes[r]));
      for (std::size_t b = 0; b < sizes[r]; ++b) rooms[r][b] = static_cast<std::uint8_t>(r + b);
    }
    for (std::size_t r = 0; r < sizes.size(); ++r) {
      for (std::size_t b = 0; b < sizes[r]; ++b) {
        ASSERT_EQ(rooms[r][b], static_cast<std::uint8_t>(r + b)) << chunk << ": room " << r;
      }
    }
    // Rooms that fit share a chunk, one after the other.
    if (chunk > 0) {
      EXPECT_EQ(rooms[1], rooms[0] + sizes[0]);
    }
  }
}

}  // namespace
}  // namespace karvo::scan
