// The POSIX system's reading of a file for karvo-scan: descriptors.

#include "scan/read_only_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace karvo::scan {

// O_CLOEXEC keeps the descriptor from passing to a program started with exec.
ReadOnlyFile::ReadOnlyFile(const std::string& path)
    : handle_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
  if (handle_ < 0) error_ = errno;
}

ReadOnlyFile::~ReadOnlyFile() {
  if (handle_ >= 0) close(handle_);
}

std::size_t ReadOnlyFile::Read(char* buffer, std::size_t capacity) {
  std::size_t count = 0;
  while (count < capacity) {
    const ssize_t got = read(handle_, buffer + count, capacity - count);
    // A signal that came before any byte was read is no error, so the same read is asked again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error_ = errno;
    // At the end of the file got is 0 and error_ keeps its value, which tells that end from a
    // failure.
    if (got <= 0) break;
    count += static_cast<std::size_t>(got);
  }
  return count;
}

bool ReadOnlyFile::Rewind() {
  if (lseek(handle_, 0, SEEK_SET) == 0) return true;
  error_ = errno;
  return false;
}

}  // namespace karvo::scan
