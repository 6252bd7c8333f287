#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "program_run.h"

namespace karvo::testing {

/// karvo-scan run in the directory with the arguments; its standard error
/// into errors.
inline ProgramResult RunScan(const std::filesystem::path& directory,
                             const std::vector<std::string>& arguments, std::string* errors) {
  std::vector<std::string> command = {KARVO_SCAN_BINARY};
  command.insert(command.end(), arguments.begin(), arguments.end());
  errors->clear();
  return RunProgram(directory, command, errors);
}

}  // namespace karvo::testing
