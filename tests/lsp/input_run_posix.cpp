// The shell opens the input file, then becomes the program.

#include "input_run.h"

namespace karvo::testing {

ProgramResult RunWithInput(const std::filesystem::path& directory, const std::string& program,
                           const std::string& inputName, std::string* errors) {
  return RunProgram(directory, {"/bin/sh", "-c", "exec \"$0\" <\"$1\"", program, inputName},
                    errors);
}

}  // namespace karvo::testing
