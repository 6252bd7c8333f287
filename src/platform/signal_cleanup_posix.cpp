#include <unistd.h>

#include <csignal>

#include "platform/signal_cleanup.h"

namespace karvo {
namespace {

constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Only async-signal-safe calls: unlink and raise. The handler was reset to
// the default action on entry, so the raised signal ends the program once
// the handler returns.
extern "C" void RemoveAndEnd(int signal) {
  const char* path = PathToRemoveOnSignal();
  if (path != nullptr) unlink(path);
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

}  // namespace karvo
