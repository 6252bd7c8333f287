#pragma once

// The test runner's POSIX part: programs started under limits, or without
// their standard output.

#include <sys/resource.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "program_run.h"

namespace karvo::testing {

/// What a run sets up in the program's process before the program starts.
/// Each limit given is set as both the soft and the hard limit, so that the
/// program cannot raise it; one above the test's own hard limit cannot be set.
struct ChildSettings {
  /// RLIMIT_NOFILE: one more than the highest file descriptor it can open.
  std::optional<rlim_t> openFiles;
  /// RLIMIT_AS: the bytes of its address space.
  std::optional<rlim_t> addressSpace;
  /// RLIMIT_FSIZE: the bytes up to which it can write a file; writing past
  /// them fails with EFBIG, and SIGXFSZ, unless ignored, ends the program.
  std::optional<rlim_t> fileSize;
  /// The program starts with descriptor 1 closed; its result's output is
  /// then empty.
  bool closeStandardOutput = false;
};

/// RunProgram, with the settings applied in the program's process between
/// fork and exec. A limit that cannot be set ends that process with status
/// 127 before the program starts, as a program that cannot be started does.
/// Safe to call from several threads at once, as RunProgram is.
ProgramResult RunProgram(const std::filesystem::path& directory,
                         const std::vector<std::string>& command, const ChildSettings& settings,
                         std::string* errors = nullptr);

/// Whether this build runs under AddressSanitizer or ThreadSanitizer, whose
/// runtimes reserve address space and open files of their own and misread a
/// program where they cannot: a limit found for the program then says
/// nothing of the program.
bool UnderSanitizer();

}  // namespace karvo::testing
