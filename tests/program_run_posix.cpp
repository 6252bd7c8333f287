// The parts of the test runner that ask the POSIX system.

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "program_run_posix.h"

namespace karvo::testing {

const std::string_view kLineEnd = "\n";
const bool kFileNamesKeepTrailingBlanks = true;

namespace {

// Reads both pipes to their ends, whichever has bytes, so that a child
// filling one of them never waits for the other to be read. A pipe of -1 is
// not there. Both are closed.
void ReadBoth(int first, std::string* firstBytes, int second, std::string* secondBytes) {
  pollfd ends[2] = {{first, POLLIN, 0}, {second, POLLIN, 0}};
  std::string* bytes[2] = {firstBytes, secondBytes};
  char buffer[4096];
  while (ends[0].fd >= 0 || ends[1].fd >= 0) {
    if (poll(ends, 2, -1) < 0) {
      if (errno == EINTR) continue;
      std::abort();
    }
    for (int end = 0; end < 2; ++end) {
      if (ends[end].fd < 0 || ends[end].revents == 0) continue;
      const ssize_t got = read(ends[end].fd, buffer, sizeof buffer);
      if (got > 0) {
        bytes[end]->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        close(ends[end].fd);
        ends[end].fd = -1;
      }
    }
  }
}

// A limit of the child's, made ready before the fork.
struct ChildLimit {
  decltype(RLIMIT_FSIZE) resource;
  rlimit limit;
};

std::vector<ChildLimit> LimitsOf(const ChildSettings& settings) {
  std::vector<ChildLimit> limits;
  const auto add = [&limits](decltype(RLIMIT_FSIZE) resource, std::optional<rlim_t> value) {
    if (value) limits.push_back({resource, {*value, *value}});
  };
  add(RLIMIT_NOFILE, settings.openFiles);
  add(RLIMIT_AS, settings.addressSpace);
  add(RLIMIT_FSIZE, settings.fileSize);
  return limits;
}

}  // namespace

ProgramResult RunProgram(const std::filesystem::path& directory,
                         const std::vector<std::string>& command, std::string* errors) {
  return RunProgram(directory, command, ChildSettings{}, errors);
}

// Safe to call from several threads at once: the child does nothing but
// async-signal-safe calls between fork and exec (setrlimit is a plain system
// call, and the limits are made ready before the fork), and the pipes are
// closed on exec, so that a run started meanwhile from another thread does
// not hold this run's pipes open.
ProgramResult RunProgram(const std::filesystem::path& directory,
                         const std::vector<std::string>& command, const ChildSettings& settings,
                         std::string* errors) {
  const std::vector<ChildLimit> limits = LimitsOf(settings);
  std::vector<char*> argv;
  argv.reserve(command.size() + 1);
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  int outputPipe[2];
  int errorPipe[2] = {-1, -1};
  if (pipe2(outputPipe, O_CLOEXEC) != 0) std::abort();
  if (errors != nullptr && pipe2(errorPipe, O_CLOEXEC) != 0) std::abort();
  const pid_t child = fork();
  if (child == 0) {
    if (settings.closeStandardOutput) {
      close(STDOUT_FILENO);
    } else {
      dup2(outputPipe[1], STDOUT_FILENO);
    }
    if (errors != nullptr) dup2(errorPipe[1], STDERR_FILENO);
    if (chdir(directory.c_str()) != 0) _exit(127);
    for (const ChildLimit& limit : limits) {
      if (setrlimit(limit.resource, &limit.limit) != 0) _exit(127);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(outputPipe[1]);
  if (errors != nullptr) close(errorPipe[1]);
  ProgramResult result;
  std::string ignored;
  ReadBoth(outputPipe[0], &result.output, errorPipe[0], errors != nullptr ? errors : &ignored);
  int status = 0;
  waitpid(child, &status, 0);
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// The test runner is built with the flags of the programs it runs.
bool UnderSanitizer() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

std::string TodayYymmdd() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char digits[7];
  std::strftime(digits, sizeof digits, "%y%m%d", &local);
  return digits;
}

}  // namespace karvo::testing
