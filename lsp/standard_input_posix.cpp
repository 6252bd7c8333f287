/*
 * Reads standard input through POSIX read, trying again after an interrupting signal; end of input
 * and other errors give 0.
 */
#include <unistd.h>

#include <cerrno>

#include "lsp/standard_input.h"

namespace karvo::lsp {

std::size_t StandardInput::Read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, buffer, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) return 0;
  }
}

void UseBinaryStandardStreams() {}

}  // namespace karvo::lsp
