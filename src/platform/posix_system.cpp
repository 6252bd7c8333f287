#include "platform/posix_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <thread>

#include "platform/program_start.h"
#include "platform/signal_cleanup.h"

namespace karvo {

namespace {

// Writes all the bytes; false when the system took none of them.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool WriteToStandardOutput(std::string_view bytes) { return WriteAll(STDOUT_FILENO, bytes); }

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Names that begin with "." are hidden by convention, "." and ".." among them.
// errno is cleared before every readdir, so that only readdir's own failure
// counts: the stat of a dangling link leaves ENOENT behind.
bool PassOverDirectory(const std::string& directoryPart, NextMatchingName* next) {
  DIR* directory = opendir(directoryPart.empty() ? "." : directoryPart.c_str());
  if (directory == nullptr) return false;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(directory);
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    if (name.empty() || name.front() == '.' || !next->Beats(name)) continue;
    if (IsRegularFile(directoryPart + std::string(name))) next->Take(name);
  }
  const bool failed = errno != 0;
  closedir(directory);
  return !failed;
}

}  // namespace

// On a terminal each line is shown as it is complete, as the run goes on.
// Without a standard output, the console is one that cannot be written.
PosixSystem::PosixSystem(SourceReading reading)
    : console_(WriteToStandardOutput, "\n", isatty(STDOUT_FILENO) == 1),
      search_(PassOverDirectory),
      reading_(reading) {
  if (StartConsoleProgram().output) console_.GiveUp();
  sourceFds_.fill(-1);
}

PosixSystem::~PosixSystem() {
  for (std::size_t slot = 0; slot < kSourceSlots; ++slot) CloseSource(slot);
  DiscardReport();
  FlushConsole();
}

void PosixSystem::Show(std::string_view text) { console_.Show(text); }

void PosixSystem::ShowLine(std::string_view text) { console_.ShowLine(text); }

bool PosixSystem::FlushConsole() { return console_.Flush(); }

Text<6> PosixSystem::Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  Text<6> date;
  PutDigits(date.Data(), 2, static_cast<std::uint32_t>(local.tm_year % 100));
  PutDigits(date.Data() + 2, 2, static_cast<std::uint32_t>(local.tm_mon + 1));
  PutDigits(date.Data() + 4, 2, static_cast<std::uint32_t>(local.tm_mday));
  return date;
}

SearchStep PosixSystem::StartSearch(std::string_view pattern, std::string_view* found) {
  return search_.Start(pattern, found);
}

SearchStep PosixSystem::ContinueSearch(std::string_view* found) { return search_.Continue(found); }

std::size_t PosixSystem::ConcurrentSources() {
  if (reading_ == SourceReading::kOneAfterTheOther || std::thread::hardware_concurrency() <= 1) {
    return 1;
  }
  return kSourceSlots;
}

FileStatus PosixSystem::OpenSource(std::size_t slot, std::string_view path) {
  CloseSource(slot);
  const std::string name(path);
  // Without blocking, so that a FIFO or device named like a source cannot hang the run.
  const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return FileStatus("35");
    if (errno == EACCES) return FileStatus("37");
    return FileStatus("30");
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return FileStatus("30");
  }
  sourceFds_[slot] = fd;
  return FileStatus("00");
}

ReadStep PosixSystem::ReadSource(std::size_t slot, char* buffer, std::size_t capacity,
                                 std::size_t* length) {
  for (;;) {
    const ssize_t got = read(sourceFds_[slot], buffer, capacity);
    if (got > 0) {
      *length = static_cast<std::size_t>(got);
      return ReadStep::kData;
    }
    if (got == 0) return ReadStep::kEnd;
    if (errno != EINTR) return ReadStep::kFailed;
  }
}

void PosixSystem::CloseSource(std::size_t slot) {
  if (sourceFds_[slot] >= 0) close(sourceFds_[slot]);
  sourceFds_[slot] = -1;
}

bool PosixSystem::CreateReport(std::string_view path) {
  DiscardReport();
  reportPath_.assign(path);
  reportTemporary_ = reportPath_ + ".XXXXXX";
  const int fd = mkstemp(reportTemporary_.data());
  if (fd < 0) {
    reportTemporary_.clear();
    return false;
  }
  RemoveOnSignal(reportTemporary_.c_str());
  // mkstemp creates the file for its owner alone; a report is an ordinary file.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  reportFd_ = fd;
  return true;
}

bool PosixSystem::WriteReport(std::string_view bytes) { return WriteAll(reportFd_, bytes); }

bool PosixSystem::CommitReport() {
  if (reportFd_ < 0) return false;
  const int fd = reportFd_;
  reportFd_ = -1;
  // Flushed to disk before the rename, so that the name never stands for a
  // report whose bytes could still be lost.
  const bool synced = fsync(fd) == 0;
  const bool closed = close(fd) == 0 && synced;
  if (closed && rename(reportTemporary_.c_str(), reportPath_.c_str()) == 0) {
    ForgetRemoveOnSignal();
    reportTemporary_.clear();
    return true;
  }
  DiscardReport();
  return false;
}

void PosixSystem::DiscardReport() {
  if (reportFd_ >= 0) close(reportFd_);
  reportFd_ = -1;
  if (!reportTemporary_.empty()) unlink(reportTemporary_.c_str());
  ForgetRemoveOnSignal();
  reportTemporary_.clear();
}

}  // namespace karvo
