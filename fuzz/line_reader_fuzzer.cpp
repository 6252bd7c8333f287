// The line reader over arbitrary bytes, read in chunks of changing size and
// now and then cut short by a failed read. Every record fits its 80 columns
// and holds no line end, TAB or Ctrl-Z; comment lines are never delivered;
// line numbers rise; the reader is not asked again after it found the end.
// The in-place path must deliver the records, line numbers, end and read
// failure of the path that puts every record together, and its candidate
// lines must be exactly the records whose first 72 columns hold "CA" or "PR".

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/line_reader.h"
#include "fake_system.h"

namespace {

using karvo::LineReader;

constexpr std::size_t kScannedColumns = 72;

void Expect(bool holds) {
  if (!holds) __builtin_trap();
}

struct Record {
  /// The record with blanks behind its stored columns to the full width, as
  /// the analysis sees it.
  std::string columns;
  std::uint32_t lineNumber;
  bool operator==(const Record& other) const {
    return columns == other.columns && lineNumber == other.lineNumber;
  }
};

struct Reading {
  std::vector<Record> records;
  std::uint32_t endLineNumber = 0;
  bool readFailed = false;
  bool operator==(const Reading& other) const {
    return records == other.records && endLineNumber == other.endLineNumber &&
           readFailed == other.readFailed;
  }
};

/// The source's bytes, handed out in chunks whose sizes come from the bytes
/// themselves: before the n-th call of the reader, the chunk size is 1 plus
/// the byte at position n times 1 to 16, as the byte behind it chooses: from
/// single bytes to many records at a time.
class ChunkedSource {
 public:
  ChunkedSource(const std::uint8_t* data, std::size_t size)
      : bytes_(reinterpret_cast<const char*>(data), size) {
    system_.files["S.PL1"] = std::string(bytes_);
    // An odd first byte b makes every read from byte size * b / 256 on fail.
    if (size > 0 && data[0] % 2 == 1) system_.readFailsAfter = size * data[0] / 256;
  }

  karvo::FakeSystem& Open() {
    Expect(system_.OpenSource(0, "S.PL1") == "00");
    calls_ = 0;
    return system_;
  }

  /// Sets the chunk size for the reader's next call.
  void NextCall() {
    const std::size_t n = calls_++;
    if (bytes_.empty()) return;
    const auto byteAt = [this](std::size_t i) {
      return static_cast<unsigned char>(bytes_[i % bytes_.size()]);
    };
    system_.readChunk = 1 + byteAt(n) * (1 + byteAt(n + 1) % 16);
  }

 private:
  std::string_view bytes_;
  karvo::FakeSystem system_;
  std::size_t calls_ = 0;
};

// Every line read, comment lines and the read that finds the end included,
// takes the next line number, so each number told is past the last record's.
bool NumberRises(const Reading& reading, std::uint32_t lineNumber) {
  return lineNumber > (reading.records.empty() ? 0 : reading.records.back().lineNumber);
}

// The checks that hold for every record delivered, whatever the path.
void ExpectWellFormed(std::string_view line, std::uint32_t lineNumber, const Reading& reading) {
  Expect(line.size() <= karvo::kLineWidth);
  Expect(line.find_first_of("\n\r\t\x1A") == std::string_view::npos);
  Expect(line.empty() || line[0] != '*');
  Expect(NumberRises(reading, lineNumber));
}

using ReadStep = bool (LineReader::*)(karvo::System&);

// Reads the source to its end, one call of `step` after the other; the
// reader is never called again once it has told the end.
Reading ReadAll(ChunkedSource& source, LineReader::Records records, ReadStep step) {
  karvo::FakeSystem& system = source.Open();
  const auto reader = std::make_unique<LineReader>(records);
  reader->Start(0);
  Reading reading;
  for (;;) {
    source.NextCall();
    if (!((*reader).*step)(system)) break;
    const std::string_view line = reader->Line();
    ExpectWellFormed(line, reader->LineNumber(), reading);
    std::string columns(line);
    columns.resize(karvo::kLineWidth, ' ');
    reading.records.push_back({columns, reader->LineNumber()});
  }
  reading.endLineNumber = reader->LineNumber();
  reading.readFailed = reader->ReadFailed();
  Expect(NumberRises(reading, reading.endLineNumber));
  return reading;
}

bool HoldsKeywordPair(const Record& record) {
  const std::string_view scanned = std::string_view(record.columns).substr(0, kScannedColumns);
  return scanned.find("CA") != std::string_view::npos ||
         scanned.find("PR") != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ChunkedSource source(data, size);
  const Reading reference =
      ReadAll(source, LineReader::Records::kAlwaysAssembled, &LineReader::ReadSourceLine);
  const Reading inPlace =
      ReadAll(source, LineReader::Records::kInPlaceWherePlain, &LineReader::ReadSourceLine);
  Expect(inPlace == reference);

  Reading candidates = reference;
  candidates.records.clear();
  for (const Record& record : reference.records) {
    if (HoldsKeywordPair(record)) candidates.records.push_back(record);
  }
  const Reading candidatesInPlace =
      ReadAll(source, LineReader::Records::kInPlaceWherePlain, &LineReader::ReadCandidateLine);
  Expect(candidatesInPlace == candidates);
  return 0;
}
