/*
 * Serves the protocol over the standard streams, made binary first because newline translation
 * would upset byte-counted bodies.
 */
#include <iostream>

#include "lsp/code_server.h"
#include "lsp/standard_input.h"
#include "platform/program_start.h"

int main() {
  karvo::StartConsoleProgram();
  karvo::lsp::UseBinaryStandardStreams();
  karvo::lsp::StandardInput input;
  return karvo::lsp::ServeCode(input, std::cout, std::cerr);
}
