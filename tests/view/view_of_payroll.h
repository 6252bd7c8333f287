#pragma once

// What the end-to-end tests of karvo-view share: a directory holding the
// examples, KARVO's report of them, and runs of the built karvo-view there.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"

namespace karvo::testing {

/// The bytes of a file of examples/.
inline std::string ReadExample(const std::string& name) {
  std::ifstream file(std::string(KARVO_EXAMPLES) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

class ViewOfPayroll : public ::testing::Test {
 protected:
  void SetUp() override {
    directory.Write("PAYMAIN.PL1", ReadExample("PAYMAIN.PL1"));
    directory.Write("PAYSUB.PL1", ReadExample("PAYSUB.PL1"));
  }

  /// KARVO's report of the examples, PAY.XRF, with or without TAG rows.
  void WriteReport(bool tagRows) {
    std::vector<std::string> arguments = {"PAY*.PL1"};
    if (tagRows) arguments.emplace_back("/T");
    ASSERT_EQ(RunKarvoOnOneDay(directory.Path(), arguments, &date).exitStatus, 0);
  }

  /// The program's command line with the arguments.
  static std::vector<std::string> ViewCommand(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {KARVO_VIEW_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
  }

  /// Runs karvo-view in the directory; its standard error goes to errors.
  ProgramResult View(const std::vector<std::string>& arguments) {
    errors.clear();
    return RunProgram(directory.Path(), ViewCommand(arguments), &errors);
  }

  ScopedTempDir directory;
  std::string date;
  std::string errors;
};

}  // namespace karvo::testing
