// Micro benchmarks of the two innermost steps of the analysis, the line
// reader (every line, and the candidate lines the scanner reads) and the word
// cutter (the whole cut, and the first two words), over about 8 MB of
// generated source held in memory. Bytes per second are source bytes, so the
// figures compare with the throughput of a whole run.
//
// Only the helpers in the first section below touch the program's
// interfaces; the benchmarks themselves go through them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/line_reader.h"
#include "analysis/word_cutter.h"
#include "corpus.h"
#include "null_system.h"
#include "platform/system.h"

namespace {

constexpr std::size_t kCorpusBytes = 8'000'000;
constexpr std::uint64_t kCorpusSeed = 20261222;
// As much as one read of a file gives at most.
constexpr std::size_t kChunkBytes = std::size_t{64} * 1024;

// --- The program's interfaces ------------------------------------------------

// A system holding one source in memory, handed out in chunks through any
// slot; everything else does nothing, as in NullSystem.
class MemorySystem final : public karvo::NullSystem {
 public:
  explicit MemorySystem(std::string_view source) : source_(source) {}

  void Rewind() { position_ = 0; }

  karvo::FileStatus OpenSource(std::size_t, std::string_view) override {
    Rewind();
    return karvo::FileStatus("00");
  }
  karvo::ReadStep ReadSource(std::size_t, char* buffer, std::size_t capacity,
                             std::size_t* length) override {
    if (position_ == source_.size()) return karvo::ReadStep::kEnd;
    *length = std::min({capacity, kChunkBytes, source_.size() - position_});
    std::memcpy(buffer, source_.data() + position_, *length);
    position_ += *length;
    return karvo::ReadStep::kData;
  }

 private:
  std::string_view source_;
  std::size_t position_ = 0;
};

// What CutWords takes: the record, blank-filled to 80 columns.
using CutterLine = karvo::Text<karvo::kLineWidth>;

// Reads the whole source from the start, handing each delivered record to
// onRecord; returns the number of records delivered.
template <typename OnRecord>
std::size_t ReadAllRecords(karvo::LineReader& reader, MemorySystem& system, OnRecord onRecord) {
  system.Rewind();
  reader.Start(0);
  std::size_t records = 0;
  while (reader.ReadSourceLine(system)) {
    onRecord(reader.Line());
    ++records;
  }
  return records;
}

// Reads the whole source from the start as the statement scanner does,
// passing over the lines that cannot hold a keyword; returns the number of
// lines delivered.
std::size_t ReadAllCandidateLines(karvo::LineReader& reader, MemorySystem& system) {
  system.Rewind();
  reader.Start(0);
  std::size_t lines = 0;
  while (reader.ReadCandidateLine(system)) ++lines;
  return lines;
}

void CutAllWords(const CutterLine& line, karvo::WordSlots& words) { karvo::CutWords(line, words); }

std::size_t CutFirstTwoWords(std::string_view record) {
  const karvo::FirstWords first = karvo::CutFirstWords(record);
  return first.w1.size() + first.w2.size();
}

// --- The corpus ----------------------------------------------------------------

const std::string& Corpus() {
  static const std::string corpus = [] {
    std::string text;
    karvo::bench::Random random(kCorpusSeed);
    karvo::bench::AppendSource(text, random, kCorpusBytes);
    return text;
  }();
  return corpus;
}

// The delivered records of the corpus, once as the reader gives them and
// once as CutWords takes them.
struct Records {
  std::vector<std::string> asRead;
  std::vector<CutterLine> forCutter;
};

const Records& CorpusRecords() {
  static const Records records = [] {
    Records all;
    MemorySystem system(Corpus());
    auto reader = std::make_unique<karvo::LineReader>();
    ReadAllRecords(*reader, system, [&all](std::string_view record) {
      all.asRead.emplace_back(record);
      all.forCutter.emplace_back(record);
    });
    return all;
  }();
  return records;
}

void ReportThroughput(benchmark::State& state, std::size_t itemsPerPass) {
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Corpus().size()));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(itemsPerPass));
}

// --- The benchmarks ----------------------------------------------------------

void BenchLineReader(benchmark::State& state) {
  MemorySystem system(Corpus());
  auto reader = std::make_unique<karvo::LineReader>();
  std::size_t records = 0;
  for (auto _ : state) {
    std::size_t columns = 0;
    records = ReadAllRecords(*reader, system,
                             [&columns](std::string_view record) { columns += record.size(); });
    benchmark::DoNotOptimize(columns);
  }
  ReportThroughput(state, records);
}
BENCHMARK(BenchLineReader)->Unit(benchmark::kMillisecond);

void BenchCandidateLines(benchmark::State& state) {
  MemorySystem system(Corpus());
  auto reader = std::make_unique<karvo::LineReader>();
  std::size_t lines = 0;
  for (auto _ : state) {
    lines = ReadAllCandidateLines(*reader, system);
    benchmark::DoNotOptimize(lines);
  }
  ReportThroughput(state, lines);
}
BENCHMARK(BenchCandidateLines)->Unit(benchmark::kMillisecond);

void BenchCutWords(benchmark::State& state) {
  const std::vector<CutterLine>& lines = CorpusRecords().forCutter;
  karvo::WordSlots words;
  for (auto _ : state) {
    for (const CutterLine& line : lines) {
      CutAllWords(line, words);
      benchmark::DoNotOptimize(words);
    }
  }
  ReportThroughput(state, lines.size());
}
BENCHMARK(BenchCutWords)->Unit(benchmark::kMillisecond);

void BenchCutFirstWords(benchmark::State& state) {
  const std::vector<std::string>& records = CorpusRecords().asRead;
  for (auto _ : state) {
    std::size_t characters = 0;
    for (const std::string& record : records) characters += CutFirstTwoWords(record);
    benchmark::DoNotOptimize(characters);
  }
  ReportThroughput(state, records.size());
}
BENCHMARK(BenchCutFirstWords)->Unit(benchmark::kMillisecond);

}  // namespace
