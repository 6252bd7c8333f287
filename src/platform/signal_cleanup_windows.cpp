#include <windows.h>

#include "platform/signal_cleanup.h"

namespace karvo {
namespace {

// Console events arrive on a thread of their own while the run goes on. The
// report's temporary file is open for deletion by others, so it can be
// deleted by name while it is being written: it goes once its handle is
// closed, at the latest when the process ends. Returning FALSE hands the
// event on to the system's own handler, which ends the process.
BOOL WINAPI RemoveAndEnd(DWORD /*event*/) {
  const char* path = PathToRemoveOnSignal();
  if (path != nullptr) DeleteFileA(path);
  return FALSE;
}

}  // namespace

// A process started with Ctrl+C ignored is not told of it: it stays ignored.
void InstallSignalCleanup() { SetConsoleCtrlHandler(RemoveAndEnd, TRUE); }

}  // namespace karvo
