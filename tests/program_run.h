#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "scoped_temp_dir.h"

namespace karvo::testing {

struct ProgramResult {
  std::string output;
  int exitStatus = -1;
};

/// Runs a program in the directory: command holds the path of the program
/// (not looked up in PATH) and its arguments. Returns its whole standard
/// output and its exit status; with errors given, its standard error goes
/// there, else it is left where the test's own goes.
ProgramResult RunProgram(const std::filesystem::path& directory,
                         const std::vector<std::string>& command, std::string* errors = nullptr);

/// Runs the built program with the arguments in the directory and returns
/// its whole standard output and its exit status. With the environment
/// variable KARVO_TEST_WRAPPER set, say to "/usr/bin/valgrind -q", the program
/// runs under the command it names: words separated by blanks, the first the
/// path of the program to start (not looked up in PATH).
ProgramResult RunKarvo(const std::filesystem::path& directory,
                       const std::vector<std::string>& arguments);

/// The same, for a run that reads today's date: the run is repeated until it
/// stays within one day, and that day's yymmdd goes into date.
ProgramResult RunKarvoOnOneDay(const std::filesystem::path& directory,
                               const std::vector<std::string>& arguments, std::string* date);

/// As many runs as asked for of the same command in the same directory, all
/// started at the same time, each from a thread of its own; repeated like
/// RunKarvoOnOneDay. Their results come in the order of the threads.
std::vector<ProgramResult> RunKarvoTogetherOnOneDay(const std::filesystem::path& directory,
                                                    const std::vector<std::string>& arguments,
                                                    std::size_t runs, std::string* date);

/// The console's line end: LF on POSIX, CR LF on Windows.
extern const std::string_view kLineEnd;

/// The text with each LF as the console's line end: what the program shows
/// for console lines written here with "\n".
std::string OnConsole(std::string_view text);

/// The banner every run starts with, its lines ended by "\n" (OnConsole
/// gives it as the console shows it).
extern const char* const kBanner;

/// Whether a file's name may end in a blank (Windows drops such blanks).
extern const bool kFileNamesKeepTrailingBlanks;

/// Today's local date as yymmdd.
std::string TodayYymmdd();

}  // namespace karvo::testing
