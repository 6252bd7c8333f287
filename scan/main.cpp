#include <iostream>

#include "platform/program_start.h"
#include "scan/scan_run.h"

int main(int argc, char** argv) {
  const karvo::ClosedStreams closed = karvo::StartConsoleProgram();
  // The null device now stands for a closed standard output: what is written
  // there is lost, so writing it must fail as any lost write does.
  if (closed.output) std::cout.setstate(std::ios::badbit);
  return karvo::scan::RunScan(argc, argv, std::cout, std::cerr);
}
