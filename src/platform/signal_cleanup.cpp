#include "platform/signal_cleanup.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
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

constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Only async-signal-safe calls: unlink and raise. The handler was reset to
// the default action on entry, so the raised signal ends the program once
// the handler returns.
extern "C" void RemoveAndEnd(int signal) {
  if (pathSet.load()) unlink(pathToRemove);
  raise(signal);
}

}  // namespace

void InstallSignalCleanup() {
  for (const int signal : kCleanedSignals) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    struct sigaction cleanup {};
    cleanup.sa_handler = RemoveAndEnd;
    cleanup.sa_flags = SA_RESETHAND;
    sigemptyset(&cleanup.sa_mask);
    sigaction(signal, &cleanup, nullptr);
  }
}

void RemoveOnSignal(const char* path) {
  pathSet.store(false);
  const std::size_t length = std::strlen(path);
  if (length >= kPathCapacity) return;
  std::memcpy(pathToRemove, path, length + 1);
  pathSet.store(true);
}

void ForgetRemoveOnSignal() { pathSet.store(false); }

}  // namespace karvo
