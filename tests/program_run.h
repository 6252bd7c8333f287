#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace karvo::testing {

/// A fresh directory, removed with everything in it at the end of the test.
class ScopedTempDir {
 public:
  ScopedTempDir();
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  /// Writes a file below the directory, making its parent directories.
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  /// The names of every entry below the directory, sorted.
  std::vector<std::string> List() const;

 private:
  std::filesystem::path path_;
};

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

/// The banner every run starts with.
extern const char* const kBanner;

}  // namespace karvo::testing
