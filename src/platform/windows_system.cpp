#include "platform/windows_system.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "platform/program_start.h"
#include "platform/signal_cleanup.h"

namespace karvo {

namespace {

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

bool WriteToStandardOutput(std::string_view bytes) {
  return WriteAll(GetStdHandle(STD_OUTPUT_HANDLE), bytes);
}

// The program's own short-name rules match the names, not the system's,
// whose wildcards also match long names by their generated short names.
bool PassOverDirectory(const std::string& directoryPart, NextMatchingName* next) {
  WIN32_FIND_DATAA entry{};
  const HANDLE search = FindFirstFileA((directoryPart + "*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  do {
    const std::string_view name = entry.cFileName;
    if ((entry.dwFileAttributes & kNotSearched) == 0 && next->Beats(name)) next->Take(name);
  } while (FindNextFileA(search, &entry) != 0);
  const bool failed = GetLastError() != ERROR_NO_MORE_FILES;
  FindClose(search);
  return !failed;
}

}  // namespace

// On a console window each line is shown as it is complete, as the run goes on.
// Without a standard output, the console is one that cannot be written.
WindowsSystem::WindowsSystem(SourceReading reading)
    : console_(WriteToStandardOutput, "\r\n",
               GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_CHAR),
      search_(PassOverDirectory),
      reading_(reading),
      report_(INVALID_HANDLE_VALUE) {
  if (StartConsoleProgram().output) console_.GiveUp();
  sources_.fill(INVALID_HANDLE_VALUE);
}

WindowsSystem::~WindowsSystem() {
  for (std::size_t slot = 0; slot < kSourceSlots; ++slot) CloseSource(slot);
  DiscardReport();
  FlushConsole();
}

void WindowsSystem::Show(std::string_view text) { console_.Show(text); }

void WindowsSystem::ShowLine(std::string_view text) { console_.ShowLine(text); }

bool WindowsSystem::FlushConsole() { return console_.Flush(); }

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
  return search_.Start(pattern, found);
}

SearchStep WindowsSystem::ContinueSearch(std::string_view* found) {
  return search_.Continue(found);
}

std::size_t WindowsSystem::ConcurrentSources() {
  if (reading_ == SourceReading::kOneAfterTheOther || std::thread::hardware_concurrency() <= 1) {
    return 1;
  }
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
