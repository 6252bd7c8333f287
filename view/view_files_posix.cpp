// The POSIX system's part of karvo-view's files: descriptors, mkstemp and
// rename.

#include "view/view_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/signal_cleanup.h"

namespace karvo::view {
namespace {

Problem SystemReason(int error) { return Problem{std::strerror(error)}; }

// The error of the first write that failed, or 0.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// The error of writing, syncing or closing the new file, or 0; fd is closed.
int FillAndClose(int fd, const std::function<void(const PieceWriter&)>& fill) {
  // mkstemp makes the file for its owner alone; the output is an ordinary file.
  const mode_t mask = umask(0);
  umask(mask);
  int error = fchmod(fd, 0666 & ~mask) == 0 ? 0 : errno;
  fill([&](std::string_view piece) {
    if (error == 0) error = WriteAll(fd, piece);
  });
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  return error;
}

}  // namespace

FileBytes ReadFileBytes(const std::string& path, std::size_t limit) {
  FileBytes file;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    file.problem = SystemReason(errno);
    return file;
  }
  char buffer[16 * 1024];
  while (file.bytes.size() <= limit) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) file.problem = SystemReason(errno);
    if (got <= 0) break;
    file.bytes.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  if (file.bytes.size() > limit + 1) file.bytes.resize(limit + 1);
  return file;
}

std::optional<Problem> ReplaceFileWith(const std::string& path,
                                       const std::function<void(const PieceWriter&)>& fill) {
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return SystemReason(errno);
  // An interrupt from here on removes the new file; it is forgotten only
  // once the file is renamed or removed, so that no moment leaves it behind.
  RemoveOnSignal(temporary.c_str());
  int error = FillAndClose(fd, fill);
  if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) unlink(temporary.c_str());
  ForgetRemoveOnSignal();
  if (error == 0) return std::nullopt;
  return SystemReason(error);
}

bool SameFile(const std::string& first, const std::string& second) {
  struct stat a {};
  struct stat b {};
  return stat(first.c_str(), &a) == 0 && stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

}  // namespace karvo::view
