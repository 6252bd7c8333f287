#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/system.h"

namespace karvo {

constexpr std::size_t kLineWidth = 80;

/// Reads a source file as records of 80 columns, streaming it through a
/// fixed buffer. A line ends at LF or CR LF; any other CR is dropped; a TAB
/// advances to the next column that is a multiple of 8 (counted from 0);
/// Ctrl-Z ends the file; a longer line gives several records. Lines with "*"
/// in column 1 are comment lines: counted, never delivered.
class LineReader {
 public:
  enum class Records {
    /// A plain record (no control character but its LF or CR LF, all of it
    /// in the buffer) is looked at where it lies; the others are put together.
    /// ReadCandidateLine passes over lines from the buffer's marks alone.
    kInPlaceWherePlain,
    /// Every record is put together column by column: the reference the
    /// in-place path is tested against.
    kAlwaysAssembled,
  };

  LineReader() = default;
  explicit LineReader(Records records) : records_(records) {}

  /// Begins a new source, read through the given slot: line number 0,
  /// nothing buffered.
  void Start(std::size_t slot);

  /// Reads lines until one is delivered (true) or the source ends (false).
  /// The line number counts every line read, comment lines and the read that
  /// finds the end included, so an empty source ends with line number 1.
  bool ReadSourceLine(System& system);

  /// The same, passing over (and counting, as comment lines are counted) the
  /// lines that cannot hold a keyword of the statement scanner: those for
  /// which LineMayHoldKeyword is false.
  bool ReadCandidateLine(System& system);

  /// The current record's stored columns, at most 80; the columns behind
  /// them are blank. Valid until the next read.
  std::string_view Line() const { return line_; }
  std::uint32_t LineNumber() const { return lineNumber_; }
  /// Whether "CA" or "PR" begins in the current record's columns 1 to 72, as
  /// "CALL" and "PROC", the statement scanner's keywords, must: a record
  /// without them cannot be a call or a declaration.
  bool LineMayHoldKeyword() const;
  /// Set when the source ended because a read failed; a line the failed read
  /// cut short is not delivered.
  bool ReadFailed() const { return readFailed_; }

 private:
  bool ReadRecord(System& system);
  bool TakePlainRecord(System& system);
  bool AssembleRecord(System& system);
  bool Refill(System& system);
  void MarkBuffer();
  bool PutRecordTogether(System& system, std::size_t& column);
  std::size_t NextControlByte(std::size_t from) const;
  void PassOverPlainLinesWithoutKeyword();
  std::size_t LineEndLength(std::size_t at) const;

  static constexpr std::size_t kBufferSize = std::size_t{64} * 1024;
  static constexpr std::size_t kMarkedBlock = 64;

  Records records_ = Records::kInPlaceWherePlain;
  std::size_t slot_ = 0;
  /// The bytes read, with room behind them to mark a last block whole.
  std::array<char, kBufferSize + kMarkedBlock + 1> buffer_{};
  /// One bit per buffered byte, set for the control bytes and for every
  /// position from length_ on, where a search for the next one ends; one
  /// word more, so that two words can always be read from the last one.
  std::array<std::uint64_t, kBufferSize / kMarkedBlock + 2> controlMarks_{};
  /// One bit per buffered byte, set where "CA" or "PR" begins and, like the
  /// control marks, for every position from length_ on.
  std::array<std::uint64_t, kBufferSize / kMarkedBlock + 2> keywordMarks_{};
  /// The first keyword mark at or after the position it was looked for from.
  std::size_t nextKeywordPair_ = 0;
  std::size_t position_ = 0;
  std::size_t length_ = 0;
  bool streamEnded_ = false;
  bool readFailed_ = false;
  /// A read failed; the bytes before it may still end the source first.
  bool streamFailed_ = false;
  bool sourceEnded_ = false;
  /// A record put together, blank behind it, with room to be marked whole.
  std::array<char, 2 * kMarkedBlock + 1> assembled_;
  std::size_t assembledColumns_ = 0;
  std::array<std::uint64_t, 2> assembledKeywordMarks_{};
  std::string_view line_;
  /// Where line_ begins in buffer_, when it lies there.
  std::size_t lineStart_ = 0;
  bool lineInPlace_ = false;
  std::uint32_t lineNumber_ = 0;
};

}  // namespace karvo
