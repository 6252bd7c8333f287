#pragma once

#include "lsp/byte_input.h"

namespace karvo::lsp {

/// The process's standard input, read in the pieces it has ready, so that a
/// message is taken as soon as its last byte arrives.
class StandardInput : public ByteInput {
 public:
  std::size_t Read(char* buffer, std::size_t size) override;
};

/// Puts standard input and output in binary mode where the system has a
/// text mode (Windows), so that the framing's CR LF and the bodies' bytes
/// pass unchanged.
void UseBinaryStandardStreams();

}  // namespace karvo::lsp
