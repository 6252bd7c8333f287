// The Windows system's part of karvo-view's files: handles, a new file made
// beside the target and moved over it. Paths are passed to the system as the
// program got them, in the system's ANSI code page, as karvo.exe passes them.

#include "view/view_files.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <string>

#include "platform/signal_cleanup.h"

namespace karvo::view {
namespace {

bool IsDirectory(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The C runtime's error for the common Windows errors, so that their reasons
// read as on POSIX systems and as karvo-scan.exe's; 0 for the others.
int CRuntimeError(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    default:
      return 0;
  }
}

// The system's own text for an error, without the period and line end it
// ends with.
std::string WindowsText(DWORD error) {
  char text[512];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                error, 0, text, sizeof text, nullptr);
  while (length > 0 && std::strchr(" .\r\n", text[length - 1]) != nullptr) --length;
  if (length == 0) return "Windows error " + std::to_string(error);
  return std::string(text, length);
}

// Why an operation on path failed with the error. Windows denies opening or
// replacing a directory as it denies access: that is said as on POSIX.
Problem SystemReason(DWORD error, const std::string& path) {
  if (error == ERROR_ACCESS_DENIED && IsDirectory(path)) return Problem{std::strerror(EISDIR)};
  const int known = CRuntimeError(error);
  if (known != 0) return Problem{std::strerror(known)};
  return Problem{WindowsText(error)};
}

// Each call of ReadFile or WriteFile moves at most this many bytes.
constexpr std::size_t kLargestTransfer = std::size_t{1} << 30;

// The error of the first write that failed, or 0.
DWORD WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min(bytes.size(), kLargestTransfer));
    if (WriteFile(file, bytes.data(), chunk, &written, nullptr) == 0) return GetLastError();
    bytes.remove_prefix(written);
  }
  return 0;
}

// A new file beside path, under a name no file had: path, a '.', a random
// number and ".tmp", tried again while the name is taken. Others may read
// and delete it while it is written: the handler of Ctrl+C runs on a thread
// of its own and deletes it by its name.
HANDLE CreateFileBeside(const std::string& path, std::string* temporary) {
  std::random_device random;
  for (int tries = 0; tries < 100; ++tries) {
    *temporary = path + '.' + std::to_string(random()) + ".tmp";
    const HANDLE file =
        CreateFileA(temporary->c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

// The error of writing, flushing or closing the new file, or 0; file is
// closed.
DWORD FillAndClose(HANDLE file, const std::function<void(const PieceWriter&)>& fill) {
  DWORD error = 0;
  fill([&](std::string_view piece) {
    if (error == 0) error = WriteAll(file, piece);
  });
  if (error == 0 && FlushFileBuffers(file) == 0) error = GetLastError();
  if (CloseHandle(file) == 0 && error == 0) error = GetLastError();
  return error;
}

// Whether the file's identity could be read: its volume and its index there.
bool ReadIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION* identity) {
  // Without any access asked for, and with backup semantics, directories and
  // files held open by others open too.
  const HANDLE file =
      CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool read = GetFileInformationByHandle(file, identity) != 0;
  CloseHandle(file);
  return read;
}

}  // namespace

FileBytes ReadFileBytes(const std::string& path, std::size_t limit) {
  FileBytes file;
  const HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    file.problem = SystemReason(GetLastError(), path);
    return file;
  }
  char buffer[16 * 1024];
  while (file.bytes.size() <= limit) {
    DWORD got = 0;
    if (ReadFile(handle, buffer, sizeof buffer, &got, nullptr) == 0) {
      // The writer of a pipe closing it ends the bytes, as on POSIX.
      const DWORD error = GetLastError();
      if (error != ERROR_BROKEN_PIPE) file.problem = SystemReason(error, path);
      break;
    }
    if (got == 0) break;
    file.bytes.append(buffer, got);
  }
  CloseHandle(handle);
  if (file.bytes.size() > limit + 1) file.bytes.resize(limit + 1);
  return file;
}

std::optional<Problem> ReplaceFileWith(const std::string& path,
                                       const std::function<void(const PieceWriter&)>& fill) {
  std::string temporary;
  const HANDLE file = CreateFileBeside(path, &temporary);
  if (file == INVALID_HANDLE_VALUE) return SystemReason(GetLastError(), path);
  // A Ctrl+C from here on removes the new file; it is forgotten only once
  // the file is moved or removed, so that no moment leaves it behind.
  RemoveOnSignal(temporary.c_str());
  DWORD error = FillAndClose(file, fill);
  // A plain rename fails where a file has the name: the move replaces it, and
  // returns only once the move is on disk.
  if (error == 0 && MoveFileExA(temporary.c_str(), path.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    error = GetLastError();
  }
  if (error != 0) DeleteFileA(temporary.c_str());
  ForgetRemoveOnSignal();
  if (error == 0) return std::nullopt;
  return SystemReason(error, path);
}

bool SameFile(const std::string& first, const std::string& second) {
  BY_HANDLE_FILE_INFORMATION a{};
  BY_HANDLE_FILE_INFORMATION b{};
  return ReadIdentity(first, &a) && ReadIdentity(second, &b) &&
         a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

}  // namespace karvo::view
