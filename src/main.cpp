/*
 * Runs the program on the native system; its result becomes the exit status.
 */
#include "platform/native_system.h"
#include "run/command_line.h"
#include "run/run_driver.h"

int main(int argc, char** argv) {
  karvo::NativeSystem system;
  return karvo::RunProgram(karvo::JoinArguments(argc, argv), system);
}
