#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "analysis/statement_scanner.h"

namespace karvo {

/// The first-pass events of one source on their way from the thread that
/// reads the source to the run's thread, which shows them in order. The
/// queue is bounded: when it is full, the reading thread waits, so that the
/// memory of a run stays the same whatever the size of its sources.
class EventQueue final : public PassEvents {
 public:
  /// Reading side: queues the event; false once the queue is abandoned.
  bool Tell(PassEvent event) override;
  /// Reading side: the pass is over, no further event comes.
  void Finish();

  /// Showing side: hands every event to sink, in order and as it comes,
  /// until the reading side has finished.
  void Replay(PassEvents& sink);
  /// Showing side: no further event will be taken; the reading side stops.
  void Abandon();

 private:
  bool PutPending(bool last);

  // An event takes 2 bits: 32 to a word, 512 Ki events in 128 KiB, enough for
  // a source of about 250 MB of ordinary code before its reading waits.
  static constexpr std::size_t kEventsPerWord = 32;
  static constexpr std::size_t kWords = 16384;
  std::array<std::uint64_t, kWords> words_{};

  // Reading side only: the word being filled.
  std::uint64_t pending_ = 0;
  std::size_t pendingCount_ = 0;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t wordsPut_ = 0;
  std::uint64_t wordsTaken_ = 0;
  /// Events in the last word put, when it is not full.
  std::size_t lastWordEvents_ = 0;
  bool finished_ = false;
  bool abandoned_ = false;
};

}  // namespace karvo
