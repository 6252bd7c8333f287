#pragma once

#include <cstddef>
#include <string>

#include "lsp/byte_input.h"

namespace karvo::lsp {

/// What the reader found in the bytes it holds.
enum class ReadStep {
  kMessage,    ///< a whole message, taken
  kNeedBytes,  ///< no whole message yet: the input must be read further
  kEnd,        ///< the input has ended and holds no further message
};

/// Cuts a byte stream into the bodies of its messages, framed as the
/// protocol frames them: header lines `Name: value` ended by CR LF, an empty
/// line, then exactly Content-Length bytes of body. Header names are
/// compared case-blind; Content-Type and any other header are passed over.
/// A header block that cannot be read (no Content-Length, one that is not a
/// number or appears twice, a line that is no header, or more than
/// kMaxHeaderBytes without the empty line) is skipped up to the next
/// "Content-Length" in the stream, where reading goes on.
class MessageReader {
 public:
  /// The longest header block taken; beyond it the block is unreadable.
  static constexpr std::size_t kMaxHeaderBytes = std::size_t{64} * 1024;
  /// The longest body taken; a longer Content-Length makes the block
  /// unreadable.
  static constexpr std::size_t kMaxBodyBytes = std::size_t{1} << 30;

  explicit MessageReader(ByteInput& input);

  /// Takes the next message from the bytes read so far, without reading:
  /// its body goes to body. kNeedBytes when they hold no whole message,
  /// kEnd when the input has ended and none is left (an unfinished last
  /// message is dropped).
  ReadStep NextBuffered(std::string* body);

  /// Reads the input's next piece; false when the input has ended.
  bool ReadMore();

  /// Takes the next message, reading as far as needed; false at the end.
  bool Next(std::string* body);

  /// The bytes passed over so far while looking for a readable header.
  std::size_t SkippedBytes() const { return skipped_; }

 private:
  enum class HeaderState { kReadable, kUnreadable, kIncomplete };
  struct Header {
    HeaderState state = HeaderState::kIncomplete;
    std::size_t bodyStart = 0;
    std::size_t bodyLength = 0;
  };

  Header ReadHeader() const;
  bool SkipToContentLength();
  void Skip(std::size_t count);
  void DropTakenBytes();

  ByteInput& input_;
  std::string buffer_;
  std::size_t start_ = 0;  // the first byte of buffer_ not yet taken
  bool ended_ = false;
  bool searching_ = false;  // passing over bytes up to the next Content-Length
  std::size_t skipped_ = 0;
};

}  // namespace karvo::lsp
