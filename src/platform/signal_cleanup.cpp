#include "platform/signal_cleanup.h"

#include <atomic>
#include <cstring>

namespace karvo {
namespace {

// A signal handler can reach only what outlives every function, so the path
// lives here: written before the flag is set, read by the handler only while
// it is set. Paths longer than this are not removed (no report path is).
constexpr std::size_t kPathCapacity = 4096;
char pathToRemove[kPathCapacity];
std::atomic<bool> pathSet{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the handler may read the flag");

}  // namespace

void RemoveOnSignal(const char* path) {
  pathSet.store(false);
  const std::size_t length = std::strlen(path);
  if (length >= kPathCapacity) return;
  std::memcpy(pathToRemove, path, length + 1);
  pathSet.store(true);
}

void ForgetRemoveOnSignal() { pathSet.store(false); }

const char* PathToRemoveOnSignal() { return pathSet.load() ? pathToRemove : nullptr; }

}  // namespace karvo
