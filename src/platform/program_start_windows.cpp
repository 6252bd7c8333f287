#include <windows.h>

#include "platform/program_start.h"
#include "platform/signal_cleanup.h"

namespace karvo {
namespace {

// A process started without a stream has no handle for it; a file the
// program opens never becomes a standard handle by itself, but a handle of
// the null device keeps every later GetStdHandle of the stream harmless.
bool ReopenIfClosed(DWORD stream) {
  const HANDLE handle = GetStdHandle(stream);
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) return false;
  const HANDLE null =
      CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (null != INVALID_HANDLE_VALUE) SetStdHandle(stream, null);
  return true;
}

}  // namespace

ClosedStreams StartConsoleProgram() {
  ClosedStreams closed;
  closed.input = ReopenIfClosed(STD_INPUT_HANDLE);
  closed.output = ReopenIfClosed(STD_OUTPUT_HANDLE);
  closed.errors = ReopenIfClosed(STD_ERROR_HANDLE);
  InstallSignalCleanup();
  return closed;
}

}  // namespace karvo
