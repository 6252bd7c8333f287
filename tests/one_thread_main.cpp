// karvo as the build with KARVO_SINGLE_THREAD makes it, reading its sources
// one after the other on the run's thread: what a run alone does, for the
// end-to-end tests to compare the shipped program with.

#include "platform/native_system.h"
#include "run/command_line.h"
#include "run/run_driver.h"

int main(int argc, char** argv) {
  karvo::NativeSystem system(karvo::SourceReading::kOneAfterTheOther);
  return karvo::RunProgram(karvo::JoinArguments(argc, argv), system);
}
