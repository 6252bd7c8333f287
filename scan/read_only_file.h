#pragma once

#include <cstddef>
#include <string>

namespace karvo::scan {

/// A file opened for reading through the system's own calls. The C library's
/// streams take a lock of the whole process to open and to close a file, on
/// which the threads of a scan over many small files wait for each other: a
/// tree of 100,000 files of 2 KB took 1.21 to 1.40 s through them, 1.08 s so.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const std::string& path);
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  bool Opened() const { return handle_ >= 0; }
  /// Fills the buffer as far as the file goes: fewer bytes than capacity
  /// only at the end of the file or after an error, which Error then tells.
  std::size_t Read(char* buffer, std::size_t capacity);
  /// Back to the first byte; false when that failed.
  bool Rewind();
  /// The system's error number of the last call that failed, else 0.
  int Error() const { return error_; }

 private:
  int handle_ = -1;
  int error_ = 0;
};

}  // namespace karvo::scan
