#include "scan/karvo_reading.h"

#include <algorithm>
#include <memory>

#include "analysis/line_reader.h"
#include "analysis/statement_scanner.h"
#include "analysis/word_cutter.h"
#include "platform/system.h"
#include "scan/byte_sources.h"

namespace karvo::scan {
namespace {

constexpr std::size_t kTabStop = 8;
constexpr char kEndOfFileMark = '\x1A';

/// The system karvo's analysis reads a source through: the reads of its
/// one slot come from a byte source; it has nothing else to offer.
class BytesSystem final : public System {
 public:
  void Serve(ByteSource& source) { source_ = &source; }
  /// Whether a read through the slot failed since the last Serve.
  bool Failed() const { return source_ != nullptr && source_->Failed(); }

  ReadStep ReadSource(std::size_t, char* buffer, std::size_t capacity,
                      std::size_t* length) override {
    *length = source_->Read(buffer, capacity);
    if (*length > 0) return ReadStep::kData;
    return source_->Failed() ? ReadStep::kFailed : ReadStep::kEnd;
  }

  void Show(std::string_view) override {}
  void ShowLine(std::string_view) override {}
  bool FlushConsole() override { return true; }
  Text<6> Today() override { return Text<6>(); }
  SearchStep StartSearch(std::string_view, std::string_view*) override {
    return SearchStep::kNoMore;
  }
  SearchStep ContinueSearch(std::string_view*) override { return SearchStep::kNoMore; }
  std::size_t ConcurrentSources() override { return 1; }
  FileStatus OpenSource(std::size_t, std::string_view) override { return FileStatus("00"); }
  void CloseSource(std::size_t) override {}
  bool CreateReport(std::string_view) override { return false; }
  bool WriteReport(std::string_view) override { return false; }
  bool CommitReport() override { return false; }
  void DiscardReport() override {}

 private:
  ByteSource* source_ = nullptr;
};

/// The first pass's console lines are not wanted here.
class SilentEvents final : public PassEvents {
 public:
  bool Tell(PassEvent) override { return true; }
};

/// The records of one editor's line, read by karvo's line reader alone.
class LineRecords {
 public:
  /// Reads the line (with its line end, if it has one); each record karvo
  /// delivers goes to take, with its number within the line from 1.
  /// Returns how many records the line counts, comment records included.
  template <typename Take>
  std::uint32_t Read(std::string_view line, const Take& take) {
    TextBytes bytes(line);
    system_.Serve(bytes);
    reader_->Start(0);
    while (reader_->ReadSourceLine(system_)) take(reader_->LineNumber(), reader_->Line());
    return reader_->LineNumber() - 1;
  }

 private:
  BytesSystem system_;
  std::unique_ptr<LineReader> reader_ = std::make_unique<LineReader>();
};

/// The editor's lines of a source, one by one, as its bytes come in pieces.
class LineSplitter {
 public:
  explicit LineSplitter(ByteSource& source) : source_(source) {}

  /// The next line with its LF, or the last one without; false at the end.
  bool Next(std::string& line) {
    line.clear();
    for (;;) {
      const std::size_t end = pending_.find('\n', position_);
      if (end != std::string::npos) {
        line.append(pending_, position_, end + 1 - position_);
        position_ = end + 1;
        return true;
      }
      line.append(pending_, position_);
      pending_.resize(kPiece);
      pending_.resize(source_.Read(pending_.data(), kPiece));
      position_ = 0;
      if (pending_.empty()) return !line.empty();
    }
  }

 private:
  static constexpr std::size_t kPiece = std::size_t{64} * 1024;
  ByteSource& source_;
  std::string pending_;
  std::size_t position_ = 0;
};

KarvoRecord RecordOf(std::uint32_t line, std::uint32_t record, std::uint32_t inLine,
                     std::string_view columns, std::string_view text) {
  const FirstWords words = CutFirstWords(columns);
  KarvoRecord of{line, record, std::string(words.w1), std::string(words.w2), 0};
  if (!words.w1.empty()) {
    const auto offset = static_cast<std::size_t>(words.w1.data() - columns.data());
    of.w1Column = ByteColumnOf(text, inLine - 1, offset);
  }
  return of;
}

/// Whether the record is the CALL line that the pass recorded as call:
/// the records come in order, so the first CALL record whose number agrees
/// with the one kept (modulo 100000) is it.
bool IsRecordedCall(const KarvoRecord& record, const CallEntry& call) {
  return record.w1 == "CALL" && record.w2 != "PROC" &&
         record.record % kLineNumberModulus == call.callLine;
}

std::string_view WithoutLineEnd(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

KarvoReading ReadAsKarvo(ByteSource& first, ByteSource& second,
                         const std::vector<std::uint32_t>& lines) {
  KarvoReading reading;
  {
    auto analysis = std::make_unique<SourceAnalysis>();
    BytesSystem system;
    system.Serve(first);
    SilentEvents events;
    RecordStatements(*analysis, 0, system, events);
    reading.lists = analysis->lists;
    reading.failed = system.Failed();
  }
  LineSplitter splitter(second);
  LineRecords records;
  std::string line;
  std::uint32_t recordsBefore = 0;
  auto asked = lines.begin();
  for (std::uint32_t number = 1; splitter.Next(line); ++number) {
    const std::string_view text = WithoutLineEnd(line);
    while (asked != lines.end() && *asked < number) ++asked;
    KarvoLine* kept = nullptr;
    if (asked != lines.end() && *asked == number) {
      kept = &reading.lines.emplace_back(KarvoLine{number, std::string(text), {}});
    }
    const std::uint32_t counted =
        records.Read(line, [&](std::uint32_t inLine, std::string_view columns) {
          const KarvoRecord record =
              RecordOf(number, recordsBefore + inLine, inLine, columns, text);
          const std::size_t next = reading.calls.size();
          if (next < reading.lists.callListCount &&
              IsRecordedCall(record, reading.lists.callList[next])) {
            reading.calls.push_back(record);
          }
          if (kept != nullptr) kept->records.push_back(record);
        });
    recordsBefore += counted;
    // Ctrl-Z ends the source for karvo's reader, whatever follows it.
    if (line.find(kEndOfFileMark) != std::string::npos) break;
  }
  reading.failed = reading.failed || second.Failed();
  return reading;
}

std::uint32_t ByteColumnOf(std::string_view line, std::uint32_t record, std::size_t column) {
  std::uint32_t at = 0;
  std::size_t columns = 0;
  for (std::size_t k = 0; k < line.size(); ++k) {
    const char c = line[k];
    if (c == '\n' || c == kEndOfFileMark) break;
    if (c == '\r') continue;
    if (columns == kLineWidth) {
      ++at;
      columns = 0;
    }
    const std::size_t next = c == '\t' ? (columns / kTabStop + 1) * kTabStop : columns + 1;
    if (at == record && column < next) return static_cast<std::uint32_t>(k + 1);
    columns = next;
  }
  return 0;
}

std::size_t RecordColumnOf(std::string_view line, std::uint32_t byteColumn) {
  std::size_t before = 0;
  std::size_t columns = 0;
  const std::size_t end = std::min<std::size_t>(byteColumn - 1, line.size());
  for (std::size_t k = 0; k < end; ++k) {
    const char c = line[k];
    if (c == '\r') continue;
    if (columns == kLineWidth) {
      before += kLineWidth;
      columns = 0;
    }
    columns = c == '\t' ? (columns / kTabStop + 1) * kTabStop : columns + 1;
  }
  if (columns == kLineWidth) return before + kLineWidth;
  return before + columns;
}

}  // namespace karvo::scan
