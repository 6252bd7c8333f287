// karvo-lsp's message reader and dispatcher over arbitrary bytes. The first
// byte picks the size of the pieces the input arrives in; the rest is the
// stream. The server must not crash or hang, and must answer every request
// it took exactly once: each id as many times as requests of that id came
// before the exit notification, and id null once per body that is not JSON
// or message that is invalid without an id of its own.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "fuzz/lsp_answers.h"
#include "lsp/server.h"

namespace {

using nlohmann::json;

karvo::lsp::MethodTable FuzzMethods() {
  karvo::lsp::MethodTable methods;
  methods.AddRequest(
      "textDocument/hover",
      [](const json& params) { return karvo::lsp::Reply::Result(params.at("position")); },
      {{"hoverProvider", true}});
  methods.AddNotification("textDocument/didOpen",
                          [](const json& params) { params.at("textDocument"); });
  return methods;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t pieceSize = data[0] == 0 ? SIZE_MAX : data[0];
  const std::string stream(reinterpret_cast<const char*>(data) + 1, size - 1);
  const karvo::lsp::MethodTable methods = FuzzMethods();
  karvo::lsp::StringInput input(stream, pieceSize);
  std::ostringstream output;
  std::ostringstream log;
  const karvo::lsp::ExitStatus status = karvo::lsp::Serve(input, output, log, methods);
  if (status != karvo::lsp::kExitAfterShutdown && status != karvo::lsp::kExitWithoutShutdown) {
    std::abort();
  }
  if (karvo::lsp::fuzzing::AnswersGiven(output.str()) != karvo::lsp::fuzzing::AnswersOwed(stream)) {
    std::abort();
  }
  return 0;
}
