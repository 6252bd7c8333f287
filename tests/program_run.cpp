#include "program_run.h"

#include <cstdlib>
#include <sstream>
#include <thread>

namespace karvo::testing {

std::string OnConsole(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    if (c == '\n') {
      shown += kLineEnd;
    } else {
      shown += c;
    }
  }
  return shown;
}

const char* const kBanner =
    "KARVO (Trelmon) version 1.00                       Call matrix of PL1 source files   \n"
    "                                 Free software, provided without any warranty. \n"
    "                                 Reports every CALL by source file and by name.\n";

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

}  // namespace

ProgramResult RunKarvo(const std::filesystem::path& directory,
                       const std::vector<std::string>& arguments) {
  return RunProgram(directory, ProgramCommand(arguments));
}

namespace {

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
