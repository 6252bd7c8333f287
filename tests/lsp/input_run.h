#pragma once

#include <filesystem>
#include <string>

#include "program_run.h"

namespace karvo::testing {

/// Runs the program (a path, no arguments) in the directory with its
/// standard input read from the file of that name there, as RunProgram
/// runs it: its whole standard output, its exit status, and with errors
/// given its standard error there.
ProgramResult RunWithInput(const std::filesystem::path& directory, const std::string& program,
                           const std::string& inputName, std::string* errors);

}  // namespace karvo::testing
