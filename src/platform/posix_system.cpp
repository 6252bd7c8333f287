#include "platform/posix_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <thread>

#include "platform/search_path.h"
#include "platform/signal_cleanup.h"
#include "platform/wildcard.h"

namespace karvo {

namespace {

// Set by the build: 1 has the sources read one after the other.
constexpr bool kSingleThreadBuild = KARVO_SINGLE_THREAD;

}  // namespace

PosixSystem::PosixSystem() : consoleIsTerminal_(isatty(STDOUT_FILENO) == 1) {
  sourceFds_.fill(-1);
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  InstallSignalCleanup();
}

PosixSystem::~PosixSystem() {
  for (std::size_t slot = 0; slot < kSourceSlots; ++slot) CloseSource(slot);
  DiscardReport();
  FlushConsole();
}

void PosixSystem::Show(std::string_view text) {
  while (!text.empty() && !consoleFailed_) {
    if (consoleLength_ == console_.size()) FlushConsole();
    const std::size_t room = std::min(text.size(), console_.size() - consoleLength_);
    std::memcpy(console_.data() + consoleLength_, text.data(), room);
    consoleLength_ += room;
    text.remove_prefix(room);
  }
}

// On a terminal each line is shown as it is complete, as the run goes on.
void PosixSystem::ShowLine(std::string_view text) {
  Show(text);
  if (consoleLength_ == console_.size()) FlushConsole();
  if (!consoleFailed_) console_[consoleLength_++] = '\n';
  if (consoleIsTerminal_) FlushConsole();
}

// After the first failed write the console is given up: what it holds and
// everything shown later is dropped, and the run ends with a failure.
bool PosixSystem::FlushConsole() {
  std::string_view pending(console_.data(), consoleLength_);
  consoleLength_ = 0;
  while (!pending.empty() && !consoleFailed_) {
    const ssize_t written = write(STDOUT_FILENO, pending.data(), pending.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) consoleFailed_ = true;
    if (written > 0) pending.remove_prefix(static_cast<std::size_t>(written));
  }
  return !consoleFailed_;
}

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
  const std::string_view directory = SearchDirectory(pattern);
  searchDirectory_.assign(directory);
  searchPattern_.assign(pattern.substr(directory.size()));
  lastFound_.clear();
  return FindNextMatch(found);
}

SearchStep PosixSystem::ContinueSearch(std::string_view* found) {
  if (lastFound_.empty()) return SearchStep::kNoMore;
  return FindNextMatch(found);
}

// Matches are handed out in ascending byte order of their names. Instead of
// keeping a list of every match, each step reads the directory once more and
// takes the smallest matching name above the one handed out last: memory
// stays fixed whatever the size of the directory, and a run asks for only a
// few names.
SearchStep PosixSystem::FindNextMatch(std::string_view* found) {
  DIR* directory = opendir(searchDirectory_.empty() ? "." : searchDirectory_.c_str());
  if (directory == nullptr) return SearchStep::kFailed;
  NextMatchingName next(searchPattern_, lastFound_);
  // errno is cleared before every readdir, so that only readdir's own
  // failure counts: the stat of a dangling link leaves ENOENT behind.
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(directory);
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    if (name.empty() || name.front() == '.' || !next.Beats(name)) continue;
    if (IsRegularFile(name)) next.Take(name);
  }
  const bool failed = errno != 0;
  closedir(directory);
  if (failed) return SearchStep::kFailed;
  if (next.Best().empty()) return SearchStep::kNoMore;
  lastFound_ = std::move(next.Best());
  *found = lastFound_;
  return SearchStep::kFound;
}

bool PosixSystem::IsRegularFile(std::string_view name) const {
  struct stat info {};
  const std::string path = searchDirectory_ + std::string(name);
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::size_t PosixSystem::ConcurrentSources() {
  if (kSingleThreadBuild || std::thread::hardware_concurrency() <= 1) return 1;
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

bool PosixSystem::WriteReport(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(reportFd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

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
