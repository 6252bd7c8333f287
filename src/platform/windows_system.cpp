#include "platform/windows_system.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/search_path.h"
#include "platform/signal_cleanup.h"
#include "platform/wildcard.h"

namespace karvo {

namespace {

// Set by the build: 1 has the sources read one after the other.
constexpr bool kSingleThreadBuild = KARVO_SINGLE_THREAD;

constexpr std::string_view kConsoleLineEnd = "\r\n";

// Hidden and system files are not sources, nor are directories and devices.
constexpr DWORD kNotSearched = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN |
                               FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE;

HANDLE AsHandle(void* handle) { return static_cast<HANDLE>(handle); }

// Writes all the bytes; false when the system took none of them.
bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 30));
    if (WriteFile(file, bytes.data(), chunk, &written, nullptr) == 0 || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// A temporary name beside path that no file has yet: path, a ".", then the
// process and a counter in hex, tried until the system creates the file.
HANDLE CreateTemporaryBeside(const std::string& path, std::string* temporary) {
  static_assert(sizeof(DWORD) == 4, "eight hex digits per number");
  const DWORD process = GetCurrentProcessId();
  for (DWORD attempt = GetTickCount(), tries = 0; tries < 100; ++attempt, ++tries) {
    char suffix[1 + 8 + 8 + 1];
    std::snprintf(suffix, sizeof suffix, ".%08lX%08lX", static_cast<unsigned long>(process),
                  static_cast<unsigned long>(attempt));
    *temporary = path + suffix;
    // Others may read and delete it while it is written: the cleanup of a
    // Ctrl+C runs on a thread of its own and deletes it by its name.
    const HANDLE file =
        CreateFileA(temporary->c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    if (GetLastError() != ERROR_FILE_EXISTS) break;
  }
  temporary->clear();
  return INVALID_HANDLE_VALUE;
}

}  // namespace

WindowsSystem::WindowsSystem()
    : consoleHandle_(GetStdHandle(STD_OUTPUT_HANDLE)), report_(INVALID_HANDLE_VALUE) {
  consoleIsCharacterDevice_ = GetFileType(AsHandle(consoleHandle_)) == FILE_TYPE_CHAR;
  sources_.fill(INVALID_HANDLE_VALUE);
  InstallSignalCleanup();
}

WindowsSystem::~WindowsSystem() {
  for (std::size_t slot = 0; slot < kSourceSlots; ++slot) CloseSource(slot);
  DiscardReport();
  FlushConsole();
}

void WindowsSystem::Show(std::string_view text) {
  while (!text.empty() && !consoleFailed_) {
    if (consoleLength_ == console_.size()) FlushConsole();
    const std::size_t room = std::min(text.size(), console_.size() - consoleLength_);
    std::memcpy(console_.data() + consoleLength_, text.data(), room);
    consoleLength_ += room;
    text.remove_prefix(room);
  }
}

// On a console window each line is shown as it is complete, as the run goes on.
void WindowsSystem::ShowLine(std::string_view text) {
  Show(text);
  Show(kConsoleLineEnd);
  if (consoleIsCharacterDevice_) FlushConsole();
}

// After the first failed write the console is given up: what it holds and
// everything shown later is dropped, and the run ends with a failure.
bool WindowsSystem::FlushConsole() {
  const std::string_view pending(console_.data(), consoleLength_);
  consoleLength_ = 0;
  if (!pending.empty() && !consoleFailed_ && !WriteAll(AsHandle(consoleHandle_), pending)) {
    consoleFailed_ = true;
  }
  return !consoleFailed_;
}

Text<6> WindowsSystem::Today() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  Text<6> date;
  PutDigits(date.Data(), 2, local.wYear % 100U);
  PutDigits(date.Data() + 2, 2, local.wMonth);
  PutDigits(date.Data() + 4, 2, local.wDay);
  return date;
}

SearchStep WindowsSystem::StartSearch(std::string_view pattern, std::string_view* found) {
  const std::string_view directory = SearchDirectory(pattern);
  searchDirectory_.assign(directory);
  searchPattern_.assign(pattern.substr(directory.size()));
  lastFound_.clear();
  return FindNextMatch(found);
}

SearchStep WindowsSystem::ContinueSearch(std::string_view* found) {
  if (lastFound_.empty()) return SearchStep::kNoMore;
  return FindNextMatch(found);
}

// As on every system, matches are handed out in ascending byte order of their
// names, each step passing over the whole directory once more. The names are
// matched by the program's own short-name rules, not by the system's, whose
// wildcards also match long names in ways of their own.
SearchStep WindowsSystem::FindNextMatch(std::string_view* found) {
  WIN32_FIND_DATAA entry{};
  const HANDLE search = FindFirstFileA((searchDirectory_ + "*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) {
    return GetLastError() == ERROR_FILE_NOT_FOUND ? SearchStep::kNoMore : SearchStep::kFailed;
  }
  NextMatchingName next(searchPattern_, lastFound_);
  do {
    const std::string_view name = entry.cFileName;
    if ((entry.dwFileAttributes & kNotSearched) == 0 && next.Beats(name)) next.Take(name);
  } while (FindNextFileA(search, &entry) != 0);
  const bool failed = GetLastError() != ERROR_NO_MORE_FILES;
  FindClose(search);
  if (failed) return SearchStep::kFailed;
  if (next.Best().empty()) return SearchStep::kNoMore;
  lastFound_ = std::move(next.Best());
  *found = lastFound_;
  return SearchStep::kFound;
}

std::size_t WindowsSystem::ConcurrentSources() {
  if (kSingleThreadBuild || std::thread::hardware_concurrency() <= 1) return 1;
  return kSourceSlots;
}

FileStatus WindowsSystem::OpenSource(std::size_t slot, std::string_view path) {
  CloseSource(slot);
  const std::string name(path);
  const HANDLE file = CreateFileA(name.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return FileStatus("35");
    if (error == ERROR_ACCESS_DENIED) return FileStatus("37");
    return FileStatus("30");
  }
  // Only files on disk: a device named like a source (CON, NUL, a pipe)
  // could block the run or never end.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return FileStatus("30");
  }
  sources_[slot] = file;
  return FileStatus("00");
}

ReadStep WindowsSystem::ReadSource(std::size_t slot, char* buffer, std::size_t capacity,
                                   std::size_t* length) {
  DWORD got = 0;
  const auto wanted = static_cast<DWORD>(std::min<std::size_t>(capacity, 1U << 30));
  if (ReadFile(AsHandle(sources_[slot]), buffer, wanted, &got, nullptr) == 0) {
    return ReadStep::kFailed;
  }
  if (got == 0) return ReadStep::kEnd;
  *length = got;
  return ReadStep::kData;
}

void WindowsSystem::CloseSource(std::size_t slot) {
  if (sources_[slot] != INVALID_HANDLE_VALUE) CloseHandle(AsHandle(sources_[slot]));
  sources_[slot] = INVALID_HANDLE_VALUE;
}

bool WindowsSystem::CreateReport(std::string_view path) {
  DiscardReport();
  reportPath_.assign(path);
  const HANDLE file = CreateTemporaryBeside(reportPath_, &reportTemporary_);
  if (file == INVALID_HANDLE_VALUE) return false;
  RemoveOnSignal(reportTemporary_.c_str());
  report_ = file;
  return true;
}

bool WindowsSystem::WriteReport(std::string_view bytes) {
  return WriteAll(AsHandle(report_), bytes);
}

bool WindowsSystem::CommitReport() {
  if (report_ == INVALID_HANDLE_VALUE) return false;
  const HANDLE file = AsHandle(report_);
  report_ = INVALID_HANDLE_VALUE;
  // Flushed to disk before the move, so that the name never stands for a
  // report whose bytes could still be lost. A plain rename would fail while
  // an earlier report has the name: the move replaces it.
  const bool flushed = FlushFileBuffers(file) != 0;
  const bool closed = CloseHandle(file) != 0 && flushed;
  if (closed && MoveFileExA(reportTemporary_.c_str(), reportPath_.c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
    ForgetRemoveOnSignal();
    reportTemporary_.clear();
    return true;
  }
  DiscardReport();
  return false;
}

void WindowsSystem::DiscardReport() {
  if (report_ != INVALID_HANDLE_VALUE) CloseHandle(AsHandle(report_));
  report_ = INVALID_HANDLE_VALUE;
  if (!reportTemporary_.empty()) DeleteFileA(reportTemporary_.c_str());
  ForgetRemoveOnSignal();
  reportTemporary_.clear();
}

}  // namespace karvo
