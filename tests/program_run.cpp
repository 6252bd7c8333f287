#include "program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

namespace karvo::testing {

const char* const kBanner =
    "KARVO (Trelmon) version 1.00                       Call matrix of PL1 source files   \n"
    "                                 Free software, provided without any warranty. \n"
    "                                 Reports every CALL by source file and by name.\n";

ScopedTempDir::ScopedTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "karvo-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  path_ = pattern;
}

ScopedTempDir::~ScopedTempDir() {
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void ScopedTempDir::Write(const std::string& name, const std::string& bytes) const {
  const std::filesystem::path file = path_ / name;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string ScopedTempDir::Read(const std::string& name) const {
  std::ifstream file(path_ / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

bool ScopedTempDir::Exists(const std::string& name) const {
  return std::filesystem::exists(std::filesystem::symlink_status(path_ / name));
}

std::vector<std::string> ScopedTempDir::List() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_)) {
    names.push_back(std::filesystem::relative(entry.path(), path_).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

// The words that start the program: the built binary and the arguments,
// behind the words of KARVO_TEST_WRAPPER when that is set. The wrapper's
// words are separated by blanks, the first being the path of a program that
// runs the rest (tests/valgrind puts the memory checker there).
std::vector<std::string> ProgramCommand(const std::vector<std::string>& arguments) {
  std::vector<std::string> command;
  const char* wrapper = std::getenv("KARVO_TEST_WRAPPER");
  std::istringstream words(wrapper != nullptr ? wrapper : "");
  for (std::string word; words >> word;) command.push_back(word);
  command.emplace_back(KARVO_BINARY);
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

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

}  // namespace

// Safe to call from several threads at once: the child does nothing but
// async-signal-safe calls between fork and exec, and the pipes are closed on
// exec, so that a run started meanwhile from another thread does not hold
// this run's pipes open.
ProgramResult RunProgram(const std::filesystem::path& directory,
                         const std::vector<std::string>& command, std::string* errors) {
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
    dup2(outputPipe[1], STDOUT_FILENO);
    if (errors != nullptr) dup2(errorPipe[1], STDERR_FILENO);
    if (chdir(directory.c_str()) != 0) _exit(127);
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

ProgramResult RunKarvo(const std::filesystem::path& directory,
                       const std::vector<std::string>& arguments) {
  return RunProgram(directory, ProgramCommand(arguments));
}

namespace {

std::string TodayYymmdd() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char digits[7];
  std::strftime(digits, sizeof digits, "%y%m%d", &local);
  return digits;
}

// As many runs as asked for, each started from a thread of its own at the same
// time; their results in the order of the threads.
std::vector<ProgramResult> RunKarvoTogether(const std::filesystem::path& directory,
                                            const std::vector<std::string>& arguments,
                                            std::size_t runs) {
  std::vector<ProgramResult> results(runs);
  std::vector<std::thread> threads;
  for (std::size_t run = 0; run < runs; ++run) {
    threads.emplace_back([&, run] { results[run] = RunKarvo(directory, arguments); });
  }
  for (std::thread& thread : threads) thread.join();
  return results;
}

// Repeats the runs until they start and end on the same day.
template <typename Runs>
auto OnOneDay(const Runs& runs, std::string* date) {
  for (;;) {
    *date = TodayYymmdd();
    auto result = runs();
    if (TodayYymmdd() == *date) return result;
  }
}

}  // namespace

ProgramResult RunKarvoOnOneDay(const std::filesystem::path& directory,
                               const std::vector<std::string>& arguments, std::string* date) {
  return OnOneDay([&] { return RunKarvo(directory, arguments); }, date);
}

std::vector<ProgramResult> RunKarvoTogetherOnOneDay(const std::filesystem::path& directory,
                                                    const std::vector<std::string>& arguments,
                                                    std::size_t runs, std::string* date) {
  return OnOneDay([&] { return RunKarvoTogether(directory, arguments, runs); }, date);
}

}  // namespace karvo::testing
