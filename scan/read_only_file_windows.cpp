// The Windows system's reading of a file for karvo-scan: the C runtime's
// descriptors, in binary mode, so that no CR is dropped from a line end.

#include "scan/read_only_file.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace karvo::scan {

ReadOnlyFile::ReadOnlyFile(const std::string& path)
    : handle_(_open(path.c_str(), _O_RDONLY | _O_BINARY)) {
  if (handle_ < 0) error_ = errno;
}

ReadOnlyFile::~ReadOnlyFile() {
  if (handle_ >= 0) _close(handle_);
}

std::size_t ReadOnlyFile::Read(char* buffer, std::size_t capacity) {
  std::size_t count = 0;
  while (count < capacity) {
    const auto asked = static_cast<unsigned>(std::min<std::size_t>(capacity - count, INT_MAX));
    const int got = _read(handle_, buffer + count, asked);
    if (got < 0) error_ = errno;
    if (got <= 0) break;
    count += static_cast<std::size_t>(got);
  }
  return count;
}

bool ReadOnlyFile::Rewind() {
  if (_lseeki64(handle_, 0, SEEK_SET) == 0) return true;
  error_ = errno;
  return false;
}

}  // namespace karvo::scan
