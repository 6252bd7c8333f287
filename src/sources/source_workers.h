#pragma once

#include <array>
#include <cstddef>
#include <thread>

#include "analysis/statement_scanner.h"
#include "platform/system.h"
#include "sources/event_queue.h"

namespace karvo {

/// First passes over the sources of a run, each on a thread of its own,
/// started as soon as the source is open. The run's thread then shows each
/// source's events at its turn, so that the console reads as if the sources
/// had been read one after the other.
class SourceWorkers {
 public:
  SourceWorkers() = default;
  SourceWorkers(const SourceWorkers&) = delete;
  SourceWorkers& operator=(const SourceWorkers&) = delete;
  /// Abandons and waits for every worker still running.
  ~SourceWorkers();

  /// Starts the first pass over the source open in slot. False when no
  /// thread could be started: the source is then left to the run's thread.
  bool Start(std::size_t slot, SourceAnalysis& analysis, System& system);
  bool Started(std::size_t slot) const { return workers_[slot].thread.joinable(); }

  /// Hands the events of slot's first pass to shown as they come and waits
  /// for the pass to end; the source's lists are then complete.
  void ShowEvents(std::size_t slot, PassEvents& shown);

  /// Stops slot's first pass, whose events will never be shown.
  void Abandon(std::size_t slot);

 private:
  struct Worker {
    EventQueue queue;
    std::thread thread;
  };
  std::array<Worker, kSourceSlots> workers_;
};

}  // namespace karvo
