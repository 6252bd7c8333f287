// karvo-lsp's whole server over arbitrary bytes: every request of the code
// (documents opened and changed, definition, references, the call
// hierarchy, hover, symbols, settings, files watched) with whatever params
// the bytes hold. The first byte picks the size of the pieces the input
// arrives in; the rest is the stream. The server must not crash or hang,
// must end with status 0 or 1, and must answer every request it took
// exactly once, whatever it sends of its own besides (diagnostics, its
// request to watch files).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "fuzz/lsp_answers.h"
#include "lsp/byte_input.h"
#include "lsp/code_server.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t pieceSize = data[0] == 0 ? SIZE_MAX : data[0];
  const std::string stream(reinterpret_cast<const char*>(data) + 1, size - 1);
  karvo::lsp::StringInput input(stream, pieceSize);
  std::ostringstream output;
  std::ostringstream log;
  const int status = karvo::lsp::ServeCode(input, output, log);
  if (status != 0 && status != 1) std::abort();
  if (karvo::lsp::fuzzing::AnswersGiven(output.str()) != karvo::lsp::fuzzing::AnswersOwed(stream)) {
    std::abort();
  }
  return 0;
}
