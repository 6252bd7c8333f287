#include "sources/event_queue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace karvo {
namespace {

// Keeps every event it is told.
struct KeptEvents final : PassEvents {
  std::vector<PassEvent> events;
  bool Tell(PassEvent event) override {
    events.push_back(event);
    return true;
  }
};

std::vector<PassEvent> SomeEvents(std::size_t count) {
  std::vector<PassEvent> events;
  std::uint32_t state = static_cast<std::uint32_t>(count);
  for (std::size_t i = 0; i < count; ++i) {
    state = state * 1103515245U + 12345U;
    events.push_back(static_cast<PassEvent>((state >> 16) % 4));
  }
  return events;
}

// Counts of events that end inside a word, on a word's edge and past what the
// queue holds at once, so that the reading side has to wait for room.
TEST(EventQueue, ReplaysEveryEventInOrder) {
  for (const std::size_t count : {0, 1, 31, 32, 33, 64, 1000, 600000}) {
    const std::vector<PassEvent> told = SomeEvents(count);
    const auto queue = std::make_unique<EventQueue>();
    std::thread reading([&] {
      for (const PassEvent event : told) EXPECT_TRUE(queue->Tell(event));
      queue->Finish();
    });
    KeptEvents shown;
    queue->Replay(shown);
    reading.join();
    EXPECT_EQ(shown.events, told) << count << " events";
  }
}

TEST(EventQueue, AbandonedQueueStopsTheReadingSide) {
  const auto queue = std::make_unique<EventQueue>();
  std::size_t toldUntilRefused = 0;
  std::thread reading([&] {
    while (queue->Tell(PassEvent::kFoundCall)) ++toldUntilRefused;
    queue->Finish();
  });
  // The reading side fills the queue and waits for room until it is abandoned.
  queue->Abandon();
  reading.join();
  EXPECT_LT(toldUntilRefused, std::size_t{600000});
}

}  // namespace
}  // namespace karvo
