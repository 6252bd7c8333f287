#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "scan/lexer.h"
#include "scan/read_only_file.h"

namespace karvo::scan {

/// The bytes of a file, read piece by piece as the reader asks for them.
class FileBytes : public ByteSource {
 public:
  /// Opens the file for reading; Opened and Reason tell how that went.
  explicit FileBytes(const std::string& path);

  bool Opened() const { return file_.Opened(); }
  /// Why the file could not be opened or read: the system's reason; empty
  /// while nothing failed.
  const std::string& Reason() const { return reason_; }
  /// Back to the first byte, for a second pass over the same file; false
  /// when that failed (Reason tells why). A file read to its end that held
  /// at most 64 KiB is handed out again from memory, without reading it again.
  bool Rewind();

  std::size_t Read(char* buffer, std::size_t capacity) override;
  bool Failed() const override { return !reason_.empty(); }

 private:
  /// Keeps bytes read for a replay, while the file is small enough.
  void Keep(const char* bytes, std::size_t count);

  static constexpr std::size_t kKeptBytes = std::size_t{64} * 1024;

  ReadOnlyFile file_;
  std::string reason_;
  bool ended_ = false;  ///< the file was read to its end
  /// The bytes read so far, while they are at most kKeptBytes.
  std::string kept_;
  bool keeping_ = true;
  /// Handing out kept_ again, from this position, after Rewind.
  std::optional<std::size_t> replay_;
};

/// Bytes held in memory, handed out in pieces of a chosen size, so that a
/// test can put a piece boundary anywhere in a text.
class TextBytes : public ByteSource {
 public:
  /// The text must outlive the source.
  explicit TextBytes(std::string_view text, std::size_t pieceSize = std::size_t{64} * 1024);

  std::size_t Read(char* buffer, std::size_t capacity) override;
  bool Failed() const override { return false; }

 private:
  std::string_view text_;
  std::size_t pieceSize_;
  std::size_t position_ = 0;
};

}  // namespace karvo::scan
