/*
 * Carries events from the reading thread to the showing thread through a ring of 64-bit words. The
 * reading side packs 32 events into a word without locking, and takes the mutex only to put the
 * word. Tell calls must be followed by Finish, or Replay waits without end.
 */
#include "sources/event_queue.h"

namespace karvo {

bool EventQueue::Tell(PassEvent event) {
  pending_ |= static_cast<std::uint64_t>(event) << (2 * pendingCount_);
  if (++pendingCount_ < kEventsPerWord) return true;
  return PutPending(false);
}

void EventQueue::Finish() { PutPending(true); }

// Puts the pending word into the queue, waiting for room; the last word may
// hold fewer events, or none.
bool EventQueue::PutPending(bool last) {
  bool abandoned = false;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // Both counters only grow, so their difference is the number of waiting words: 16384 put and 0
    // taken is full.
    changed_.wait(lock, [this] { return wordsPut_ - wordsTaken_ < kWords || abandoned_; });
    abandoned = abandoned_;
    if (!abandoned && pendingCount_ > 0) {
      words_[wordsPut_ % kWords] = pending_;
      ++wordsPut_;
      if (last) lastWordEvents_ = pendingCount_;
    }
    finished_ = last;
  }
  changed_.notify_all();
  pending_ = 0;
  pendingCount_ = 0;
  return !abandoned;
}

void EventQueue::Replay(PassEvents& sink) {
  for (;;) {
    std::uint64_t word = 0;
    std::size_t events = kEventsPerWord;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return wordsTaken_ < wordsPut_ || finished_; });
      if (wordsTaken_ == wordsPut_) return;
      word = words_[wordsTaken_ % kWords];
      ++wordsTaken_;
      // After 33 events the second word holds 1; after 64, Finish puts no word, lastWordEvents_
      // stays 0 and all 32 count.
      if (finished_ && wordsTaken_ == wordsPut_ && lastWordEvents_ > 0) events = lastWordEvents_;
    }
    changed_.notify_all();
    for (std::size_t i = 0; i < events; ++i) {
      sink.Tell(static_cast<PassEvent>((word >> (2 * i)) & 3U));
    }
  }
}

void EventQueue::Abandon() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    abandoned_ = true;
  }
  changed_.notify_all();
}

}  // namespace karvo
