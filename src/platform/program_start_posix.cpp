#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/program_start.h"
#include "platform/signal_cleanup.h"

namespace karvo {
namespace {

bool IsClosed(int fd) { return fcntl(fd, F_GETFD) == -1 && errno == EBADF; }

// The streams are looked at from 0 up, so the lowest free descriptor, which
// open takes, is the closed stream's own; dup2 makes sure of it.
bool ReopenIfClosed(int fd) {
  if (!IsClosed(fd)) return false;
  const int null = open("/dev/null", O_RDWR);
  if (null >= 0 && null != fd) {
    dup2(null, fd);
    close(null);
  }
  return true;
}

}  // namespace

ClosedStreams StartConsoleProgram() {
  ClosedStreams closed;
  closed.input = ReopenIfClosed(STDIN_FILENO);
  closed.output = ReopenIfClosed(STDOUT_FILENO);
  closed.errors = ReopenIfClosed(STDERR_FILENO);
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  InstallSignalCleanup();
  return closed;
}

}  // namespace karvo
