#include "analysis/line_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/byte_search.h"

namespace karvo {
namespace {

constexpr char kEndOfFileMark = '\x1A';
constexpr std::size_t kTabStop = 8;
constexpr std::size_t kScannedColumns = 72;
constexpr std::size_t kMarkBits = 64;

// Whether a mark is set for a position from `from` up to, not including, `to`.
bool AnyMark(const std::uint64_t* marks, std::size_t from, std::size_t to) {
  for (std::size_t word = from / kMarkBits; word * kMarkBits < to; ++word) {
    const std::size_t wordStart = word * kMarkBits;
    std::uint64_t bits = marks[word];
    if (from > wordStart) bits &= ~std::uint64_t{0} << (from - wordStart);
    if (to < wordStart + kMarkBits) bits &= (std::uint64_t{1} << (to - wordStart)) - 1;
    if (bits != 0) return true;
  }
  return false;
}

// The first marked position at or after from; the marks end with one set
// for every position from the end of the bytes read on. The 64 marks from
// `from` on are taken from two words at once, so that the search goes on
// word by word only behind a long line (the whole run: 4 % faster).
std::size_t NextMark(const std::uint64_t* marks, std::size_t from) {
  std::size_t word = from / kMarkBits;
  const std::size_t shift = from % kMarkBits;
  const std::uint64_t ahead = (marks[word] >> shift) | ((marks[word + 1] << 1) << (63 - shift));
  if (ahead != 0) return from + LowestMark(ahead);
  std::uint64_t bits = 0;
  while (bits == 0) bits = marks[++word];
  return word * kMarkBits + LowestMark(bits);
}

BlockMarks MarkWithKeywordPairs(const char* bytes) { return MarkBlock(bytes, "CA", "PR"); }

}  // namespace

void LineReader::Start(std::size_t slot) {
  slot_ = slot;
  position_ = 0;
  length_ = 0;
  streamEnded_ = false;
  readFailed_ = false;
  streamFailed_ = false;
  sourceEnded_ = false;
  line_ = {};
  lineNumber_ = 0;
  assembled_.fill(' ');
  assembledColumns_ = 0;
  MarkBuffer();
}

bool LineReader::ReadSourceLine(System& system) {
  for (;;) {
    if (!sourceEnded_ && !ReadRecord(system)) sourceEnded_ = true;
    ++lineNumber_;
    if (sourceEnded_) return false;
    if (line_.empty() || line_[0] != '*') return true;
  }
}

bool LineReader::ReadCandidateLine(System& system) {
  for (;;) {
    if (records_ == Records::kInPlaceWherePlain) PassOverPlainLinesWithoutKeyword();
    if (!ReadSourceLine(system)) return false;
    if (LineMayHoldKeyword()) return true;
  }
}

// Most lines hold no keyword pair: the plain lines before the line in which
// the next pair begins are only counted, from their line ends and TABs alone,
// at a few instructions each (a whole run over a generated 7 MB source: 54
// million instructions before, 39 million with it).
void LineReader::PassOverPlainLinesWithoutKeyword() {
  if (nextKeywordPair_ < position_) nextKeywordPair_ = NextMark(keywordMarks_.data(), position_);
  for (;;) {
    std::size_t end = NextControlByte(position_);
    std::size_t columns = end - position_;
    while (end < length_ && buffer_[end] == '\t') {
      columns = (columns / kTabStop + 1) * kTabStop;
      const std::size_t next = NextControlByte(end + 1);
      columns += next - end - 1;
      end = next;
    }
    const std::size_t lineEnd = LineEndLength(end);
    if (end >= nextKeywordPair_ || columns > kLineWidth || lineEnd == 0) return;
    ++lineNumber_;
    position_ = end + lineEnd;
  }
}

// Sets line_ to the next record; false when the source holds none.
bool LineReader::ReadRecord(System& system) {
  if (records_ == Records::kInPlaceWherePlain && TakePlainRecord(system)) return true;
  return AssembleRecord(system);
}

// Most records are plain: at most 80 ordinary characters ended by LF or
// CR LF, or 80 ordinary characters with an ordinary one behind them. Such a
// record is taken as it lies in the buffer, its end found from the marks.
bool LineReader::TakePlainRecord(System& system) {
  if (length_ - position_ <= kLineWidth) Refill(system);
  const std::size_t end = NextControlByte(position_);
  const std::size_t size = end - position_;
  lineStart_ = position_;
  lineInPlace_ = true;
  if (size > kLineWidth) {
    line_ = {buffer_.data() + position_, kLineWidth};
    position_ += kLineWidth;
    return true;
  }
  if (const std::size_t lineEnd = LineEndLength(end); lineEnd > 0) {
    line_ = {buffer_.data() + position_, size};
    position_ = end + lineEnd;
    return true;
  }
  lineInPlace_ = false;
  return false;
}

// The bytes of the line end at a control byte: 1 for LF, 2 for CR LF, and 0
// where there is none, or not all of it in the buffer.
std::size_t LineReader::LineEndLength(std::size_t at) const {
  if (at >= length_) return 0;
  if (buffer_[at] == '\n') return 1;
  return buffer_[at] == '\r' && at + 1 < length_ && buffer_[at + 1] == '\n' ? 2 : 0;
}

// Puts the next record together column by column, whatever it holds.
bool LineReader::AssembleRecord(System& system) {
  // Only the columns of the record before can hold characters.
  std::fill_n(assembled_.begin(), assembledColumns_, ' ');
  std::size_t columns = 0;
  const bool delivered = PutRecordTogether(system, columns);
  assembledColumns_ = columns;
  line_ = {assembled_.data(), columns};
  assembledKeywordMarks_[0] = MarkWithKeywordPairs(assembled_.data()).pairs;
  assembledKeywordMarks_[1] = MarkWithKeywordPairs(assembled_.data() + kMarkedBlock).pairs;
  return delivered;
}

// Stores the record's characters into the blank assembled_, counting its
// columns; false when the source holds no further record.
bool LineReader::PutRecordTogether(System& system, std::size_t& column) {
  for (;;) {
    // A last line without line end still counts; one cut short by a failed read
    // does not. The read that failed counts only here, where its bytes were
    // needed: a Ctrl-Z before it ends the source first.
    if (position_ == length_ && !Refill(system)) {
      readFailed_ = streamFailed_;
      return column > 0 && !readFailed_;
    }
    const char c = buffer_[position_];
    if (c == '\n') {
      ++position_;
      return true;
    }
    if (c == '\r') {
      ++position_;
      continue;
    }
    if (c == kEndOfFileMark) {
      streamEnded_ = true;
      return column > 0;
    }
    if (column == kLineWidth) return true;  // the rest of the line is the next record
    if (c == '\t') {
      // The record is blank up to there already; a TAB may move the last column
      // past the last character stored.
      ++position_;
      column = (column / kTabStop + 1) * kTabStop;
      continue;
    }
    // The character is stored, and the ordinary characters behind it with it, as
    // one run up to the end of the record or of the buffer: a third of the
    // instructions of a byte-by-byte copy.
    const std::size_t room = std::min(length_ - position_, kLineWidth - column);
    const std::size_t run = std::min(room, NextControlByte(position_ + 1) - position_);
    std::copy_n(buffer_.data() + position_, run, assembled_.data() + column);
    column += run;
    position_ += run;
  }
}

// Reads more of the source behind the bytes not yet taken, which move to the
// front of the buffer; false when nothing more came.
bool LineReader::Refill(System& system) {
  if (streamEnded_) return false;
  const std::size_t kept = length_ - position_;
  std::memmove(buffer_.data(), buffer_.data() + position_, kept);
  position_ = 0;
  length_ = kept;
  std::size_t got = 0;
  switch (system.ReadSource(slot_, buffer_.data() + kept, kBufferSize - kept, &got)) {
    case ReadStep::kData:
      length_ += got;
      MarkBuffer();
      return true;
    case ReadStep::kEnd:
      break;
    case ReadStep::kFailed:
      streamFailed_ = true;
      break;
  }
  streamEnded_ = true;
  MarkBuffer();
  return false;
}

// Marks the whole buffer in one pass after each read (1.4 instructions a
// byte), so that the end of a record is found by one look at its marks.
void LineReader::MarkBuffer() {
  const std::size_t blocks = (length_ + kMarkedBlock - 1) / kMarkedBlock;
  for (std::size_t block = 0; block < blocks; ++block) {
    const BlockMarks marks = MarkWithKeywordPairs(buffer_.data() + block * kMarkedBlock);
    controlMarks_[block] = marks.controls;
    keywordMarks_[block] = marks.pairs;
  }
  const std::size_t endBlock = length_ / kMarkedBlock;
  const std::uint64_t fromEnd = ~std::uint64_t{0} << (length_ % kMarkedBlock);
  controlMarks_[endBlock] = endBlock < blocks ? controlMarks_[endBlock] | fromEnd : fromEnd;
  keywordMarks_[endBlock] = endBlock < blocks ? keywordMarks_[endBlock] | fromEnd : fromEnd;
  nextKeywordPair_ = NextMark(keywordMarks_.data(), position_);
}

// The position of the first control byte at or after from; length_ when
// there is none before the end of the bytes read.
std::size_t LineReader::NextControlByte(std::size_t from) const {
  return NextMark(controlMarks_.data(), from);
}

bool LineReader::LineMayHoldKeyword() const {
  // A pair that begins in the last scanned column ends outside them.
  const std::size_t columns = std::min(line_.size(), kScannedColumns);
  if (columns < 2) return false;
  if (!lineInPlace_) return AnyMark(assembledKeywordMarks_.data(), 0, columns - 1);
  return AnyMark(keywordMarks_.data(), lineStart_, lineStart_ + columns - 1);
}

}  // namespace karvo
