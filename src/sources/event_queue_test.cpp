#include "sources/event_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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

// Events from the generator's top two bits. Its bits 16 and 17 repeat every
// 2^18 events, which divides the 2^19 a queue holds: a word overwritten by
// the one a whole queue behind it would hold the same events.
std::vector<PassEvent> SomeEvents(std::size_t count) {
  std::vector<PassEvent> events;
  std::uint32_t state = static_cast<std::uint32_t>(count);
  for (std::size_t i = 0; i < count; ++i) {
    state = state * 1103515245U + 12345U;
    events.push_back(static_cast<PassEvent>(state >> 30));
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

// Keeps every event it is told, but holds back at the first one until the
// reading side has told nothing new for a while: it then waits for room, or
// has told everything.
class SinkHeldBackUntilTheReadingSideStops final : public PassEvents {
 public:
  explicit SinkHeldBackUntilTheReadingSideStops(const std::atomic<std::size_t>& told)
      : told_(told) {}

  bool Tell(PassEvent event) override {
    if (events.empty()) toldWhileHeldBack = WaitUntilNothingNewIsTold();
    events.push_back(event);
    return true;
  }

  std::vector<PassEvent> events;
  std::size_t toldWhileHeldBack = 0;

 private:
  std::size_t WaitUntilNothingNewIsTold() const {
    std::size_t seen = told_.load();
    for (int stillChecks = 0; stillChecks < 5;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      const std::size_t now = told_.load();
      stillChecks = now == seen ? stillChecks + 1 : 0;
      seen = now;
    }
    return seen;
  }

  const std::atomic<std::size_t>& told_;
};

// What a queue holds: 2^14 words of 32 events.
constexpr std::size_t kEventsAQueueHolds = std::size_t{512} * 1024;

// While the showing side holds back at the first word, every later word the
// reading side puts waits in the queue. None is overwritten, none cut short.
TEST(EventQueue, ReplaysEveryEventInOrderToASinkThatHoldsBack) {
  struct Case {
    const char* name;
    std::size_t count;
  };
  const Case cases[] = {
      {"the pass finishes behind the words held back, its last word part full", 1000},
      {"the pass finishes behind the words held back, its last word full", 1024},
      {"the last word, of 17 events, waits for room", 32 + kEventsAQueueHolds + 17},
      {"the queue fills long before the last word", 600017},
  };
  for (const Case& c : cases) {
    const std::vector<PassEvent> told = SomeEvents(c.count);
    const auto queue = std::make_unique<EventQueue>();
    std::atomic<std::size_t> toldSoFar{0};
    std::thread reading([&] {
      for (const PassEvent event : told) {
        EXPECT_TRUE(queue->Tell(event));
        ++toldSoFar;
      }
      queue->Finish();
    });
    SinkHeldBackUntilTheReadingSideStops shown(toldSoFar);
    queue->Replay(shown);
    reading.join();
    EXPECT_TRUE(shown.events == told) << c.name;
    if (c.count > 600000) {
      EXPECT_LT(shown.toldWhileHeldBack, c.count) << c.name << ": the reading side never waited";
    }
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
