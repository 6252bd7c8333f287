// The command interpreter opens the input file and starts the program. The
// command is one word without blanks, which the test runner passes
// unquoted: the paths of the tests have none.

#include <cstdlib>

#include "input_run.h"

namespace karvo::testing {

ProgramResult RunWithInput(const std::filesystem::path& directory, const std::string& program,
                           const std::string& inputName, std::string* errors) {
  const char* interpreter = std::getenv("ComSpec");
  const std::string command =
      std::filesystem::path(program).make_preferred().string() + "<" + inputName;
  return RunProgram(directory,
                    {interpreter != nullptr ? interpreter : "C:\\windows\\system32\\cmd.exe", "/d",
                     "/c", command},
                    errors);
}

}  // namespace karvo::testing
