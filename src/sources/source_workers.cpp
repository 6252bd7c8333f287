#include "sources/source_workers.h"

#include <new>
#include <system_error>

namespace karvo {

SourceWorkers::~SourceWorkers() {
  for (std::size_t slot = 0; slot < kSourceSlots; ++slot) Abandon(slot);
}

bool SourceWorkers::Start(std::size_t slot, SourceAnalysis& analysis, System& system) {
  Worker& worker = workers_[slot];
  // A thread that cannot be started (the process is at its limit of threads
  // or of memory) is only reported as an exception; the run goes on without it.
  try {
    worker.thread = std::thread([&analysis, &system, &worker, slot] {
      RecordStatements(analysis, slot, system, worker.queue);
      worker.queue.Finish();
    });
  } catch (const std::system_error&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void SourceWorkers::ShowEvents(std::size_t slot, PassEvents& shown) {
  Worker& worker = workers_[slot];
  worker.queue.Replay(shown);
  worker.thread.join();
}

void SourceWorkers::Abandon(std::size_t slot) {
  Worker& worker = workers_[slot];
  if (!worker.thread.joinable()) return;
  worker.queue.Abandon();
  worker.thread.join();
}

}  // namespace karvo
