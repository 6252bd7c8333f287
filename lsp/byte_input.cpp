/*
 * Serves a string it holds as piecewise input, moving a position forward until a read gives 0.
 */
#include "lsp/byte_input.h"

#include <algorithm>

namespace karvo::lsp {

// A piece size of 0 becomes 1, since a read of 0 bytes means the end.
StringInput::StringInput(std::string bytes, std::size_t pieceSize)
    : bytes_(std::move(bytes)), pieceSize_(std::max<std::size_t>(pieceSize, 1)) {}

std::size_t StringInput::Read(char* buffer, std::size_t size) {
  const std::size_t count = std::min({size, pieceSize_, bytes_.size() - next_});
  bytes_.copy(buffer, count, next_);
  next_ += count;
  return count;
}

}  // namespace karvo::lsp
