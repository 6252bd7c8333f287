#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace karvo::lsp {

/// A source of bytes that come in pieces, as a pipe hands them out.
class ByteInput {
 public:
  virtual ~ByteInput() = default;
  /// Reads at most size bytes into buffer, waiting until there is at least
  /// one; returns how many were read, 0 once the input has ended or can no
  /// longer be read.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
};

/// The bytes of a string, handed out in pieces of at most pieceSize bytes.
class StringInput : public ByteInput {
 public:
  explicit StringInput(std::string bytes, std::size_t pieceSize = SIZE_MAX);
  std::size_t Read(char* buffer, std::size_t size) override;

 private:
  std::string bytes_;
  std::size_t next_ = 0;
  std::size_t pieceSize_;
};

}  // namespace karvo::lsp
