// Feeds arbitrary bytes through whole runs. The last byte sets up the run;
// the bytes before it are split at each NUL into up to twelve source files,
// which are read, analysed and reported on, once one after the other and once
// each on a thread of its own; both runs must show and write the same. Every
// run must also hold together: each source's entries of ExternalCallTable
// count exactly the calls its analysis passed on, the names are ranked densely
// in their order, the rows come in the order of the stems, the report has its
// lines of the right number, width and ending, and the exit status tells
// whether an error line was shown.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fake_system.h"
#include "run/run_driver.h"

namespace {

void Expect(bool holds) {
  if (!holds) __builtin_trap();
}

// The sources take these names in the order of the input. The group
// "S*.PL1" matches every one of them; the fake system finds them in the
// order of their names, in which some stems ("S$" before "S") sort the
// other way round and some stems are equal, so that the sorting of the
// sources has something to do. Only the first ten found are read.
constexpr std::string_view kSourceNames[] = {
    "S.PL1",   "S$.PL1", "S1234567.PL1", "S12345678.PL1", "S-.PL1", "Sa.PL1",
    "S10.PL1", "S.pl1",  "SB.PL1",       "S1.PL1",        "s.PL1",  "s-.PL1",
};
constexpr std::size_t kNoSource = sizeof(kSourceNames) / sizeof(kSourceNames[0]);
constexpr std::string_view kReportName = "S.XRF";
constexpr std::size_t kReadFailures[] = {std::string::npos, std::string::npos, 60, 3000};
/// A TAG jump row is its 15-character label and 6 characters a cell, cut at
/// the record's width: the "," of cell 381 is its last character but four.
constexpr std::size_t kTagCellsShown = (karvo::kReportRecordWidth - 15 - 1) / 6 + 1;

/// How a run is set up, from the bits of the input's last byte taken
/// together with a line end by exclusive or: a last byte that is a line end,
/// as the last byte of a source file mostly is, sets up a plain run.
struct Settings {
  bool tagJump = false;                ///< bit 0: /T
  bool reportNotCreated = false;       ///< bit 1
  std::size_t unopenable = kNoSource;  ///< bits 2 to 5, from 1: the source that cannot be opened
  std::size_t readFailsAfter = std::string::npos;  ///< bits 6 and 7
  std::size_t readChunk = 1;                       ///< from the input's size
};

struct RunInput {
  std::map<std::string, std::string> sources;
  Settings settings;
};

RunInput ReadInput(const std::uint8_t* data, std::size_t size) {
  RunInput input;
  const unsigned setup = size > 0 ? data[size - 1] ^ '\n' : 0;
  input.settings.tagJump = (setup & 1) != 0;
  input.settings.reportNotCreated = (setup & 2) != 0;
  const std::size_t unopenable = (setup >> 2) & 15;
  if (unopenable >= 1 && unopenable <= kNoSource) input.settings.unopenable = unopenable - 1;
  input.settings.readFailsAfter = kReadFailures[setup >> 6];
  input.settings.readChunk = 1 + size % 97;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size > 0 ? size - 1 : 0);
  std::size_t start = 0;
  for (std::size_t file = 0; file < kNoSource && start <= bytes.size(); ++file) {
    const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
    input.sources[std::string(kSourceNames[file])] = bytes.substr(start, end - start);
    start = end + 1;
  }
  return input;
}

// The files read through slots 0, 1, ...: the sources that can be opened, in
// the order in which the fake system finds them, up to ten.
std::vector<std::string> ReadersBySlot(const RunInput& input) {
  std::vector<std::string> readers;
  for (const auto& [name, bytes] : input.sources) {
    const bool opens =
        input.settings.unopenable == kNoSource || name != kSourceNames[input.settings.unopenable];
    if (opens && readers.size() < karvo::kSourcesPerRun) readers.push_back(name);
  }
  return readers;
}

// Each source's run of ExternalCallTable counts the calls its analysis passed
// on to the table, and the runs together cover the entries in use once.
void ExpectCallRuns(const karvo::Run& run, const std::vector<std::string>& readers) {
  const karvo::RunTables& tables = run.tables;
  Expect(tables.sourceCount == readers.size());
  std::vector<int> owners(tables.externalEntryCount + 1, 0);
  for (std::uint16_t k = 1; k <= tables.sourceCount; ++k) {
    const karvo::SourceEntry& source = tables.Source(k);
    std::size_t slot = 0;
    while (slot < readers.size() && source.fullName != karvo::Text<15>(readers[slot])) ++slot;
    Expect(slot < readers.size());
    Expect((source.firstCall == 0) == (source.lastCall == 0));
    Expect(source.firstCall <= source.lastCall && source.lastCall <= tables.externalEntryCount);
    std::uint32_t calls = 0;
    for (std::uint16_t i = source.firstCall; i != 0 && i <= source.lastCall; ++i) {
      calls += tables.Call(i).callCount;
      ++owners[i];
    }
    Expect(calls == run.analyses[slot].lists.fileCallsPassed);
  }
  for (std::uint16_t i = 1; i <= tables.externalEntryCount; ++i) Expect(owners[i] == 1);
}

// The column names stand in strictly ascending order and every entry's rank
// is the column of its name: the ranks are dense from 1 and follow the names.
void ExpectDenseRanks(const karvo::Run& run) {
  const karvo::Resolution& resolution = run.resolution;
  for (std::uint16_t c = 1; c < resolution.distinctNameCount; ++c) {
    Expect(resolution.columnNames[c - 1] < resolution.columnNames[c]);
  }
  std::vector<bool> held(resolution.distinctNameCount + 1, false);
  for (std::uint16_t i = 1; i <= run.tables.externalEntryCount; ++i) {
    const karvo::ExternalCall& call = run.tables.Call(i);
    Expect(call.nameRank >= 1 && call.nameRank <= resolution.distinctNameCount);
    Expect(resolution.columnNames[call.nameRank - 1] == call.extName);
    held[call.nameRank] = true;
  }
  for (std::uint16_t c = 1; c <= resolution.distinctNameCount; ++c) Expect(held[c]);
}

std::vector<std::string_view> ReportLines(std::string_view report) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < report.size();) {
    const std::size_t end = report.find("\r\n", start);
    Expect(end != std::string_view::npos);
    lines.push_back(report.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::string ThreeDigits(std::uint32_t value) {
  const std::string digits = std::to_string(1000 + value % 1000);
  return digits.substr(1);
}

// The summary line, the column header, a matrix row per source and, with /T,
// a TAG jump row per source, each ended by CR LF, without trailing blanks
// and at most 2300 characters long. The rows hold one cell per column, up to
// the 500 columns they have room for and, in the TAG jump rows, as far as
// the record's width reaches.
void ExpectReport(const karvo::Run& run, std::string_view report, bool tagJump) {
  const karvo::RunTables& tables = run.tables;
  const std::uint16_t sources = tables.sourceCount;
  const std::uint16_t names = run.resolution.distinctNameCount;
  const std::vector<std::string_view> lines = ReportLines(report);
  Expect(lines.size() == 2u + sources * (tagJump ? 2u : 1u));
  for (const std::string_view line : lines) {
    Expect(line.size() <= karvo::kReportRecordWidth);
    Expect(line.find_first_of("\r\n") == std::string_view::npos);
    Expect(line.empty() || line.back() != ' ');
  }
  Expect(lines[0] ==
         std::string(kReportName) + ",20261222," + ThreeDigits(sources) + "," + ThreeDigits(names));
  const std::size_t matrixCells = std::min<std::size_t>(names, karvo::kMatrixColumnCapacity);
  const std::size_t tagCells = std::min<std::size_t>(names, kTagCellsShown);
  for (std::uint16_t k = 1; k <= sources; ++k) {
    const std::string_view row = lines[1 + k];
    Expect(karvo::Text<8>(row.substr(0, 8)) == tables.Source(k).stemName);
    Expect(static_cast<std::size_t>(std::count(row.begin(), row.end(), ',')) == matrixCells);
    if (k > 1) Expect(!(tables.Source(k).stemName < tables.Source(k - 1).stemName));
    if (!tagJump) continue;
    const std::string_view tagRow = lines[1 + sources + k];
    Expect(karvo::Text<15>(tagRow.substr(0, 15)) == tables.Source(k).fullName);
    Expect(static_cast<std::size_t>(std::count(tagRow.begin(), tagRow.end(), ',')) == tagCells);
  }
}

// Whether the console shows an error line: every line that begins with
// ">>>>> " but the one naming the written report, and every " >>> " line.
bool ShowsErrorLine(std::string_view console) {
  if (console.find(" >>> ") != std::string_view::npos) return true;
  for (std::size_t at = console.find(">>>>> "); at != std::string_view::npos;
       at = console.find(">>>>> ", at + 1)) {
    if (console.compare(at, 24, ">>>>> Output File Name :") != 0) return true;
  }
  return false;
}

struct RunSeen {
  int exitStatus;
  std::string console;
  std::map<std::string, std::string> files;
};

RunSeen RunOn(const RunInput& input, std::size_t concurrentSources) {
  karvo::FakeSystem system;
  system.readChunk = input.settings.readChunk;
  system.readFailsAfter = input.settings.readFailsAfter;
  system.createFails = input.settings.reportNotCreated;
  system.concurrentSources = concurrentSources;
  system.files = input.sources;
  if (input.settings.unopenable != kNoSource) {
    system.openFailures[std::string(kSourceNames[input.settings.unopenable])] = "37";
  }
  static const auto run = std::make_unique<karvo::Run>();
  *run = karvo::Run{};
  const char* command = input.settings.tagJump ? "S*.PL1 /T" : "S*.PL1";
  const int exitStatus = karvo::RunProgram(*run, karvo::Text<128>(command), system);

  ExpectCallRuns(*run, ReadersBySlot(input));
  ExpectDenseRanks(*run);
  const auto report = system.files.find(std::string(kReportName));
  Expect((report != system.files.end()) == !input.settings.reportNotCreated);
  if (report != system.files.end()) ExpectReport(*run, report->second, input.settings.tagJump);
  Expect(exitStatus == (ShowsErrorLine(system.console) ? 2 : 0));
  return {exitStatus, system.console, system.files};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const RunInput input = ReadInput(data, size);
  const RunSeen oneAfterTheOther = RunOn(input, 1);
  const RunSeen concurrent = RunOn(input, karvo::kSourceSlots);
  Expect(oneAfterTheOther.exitStatus == concurrent.exitStatus &&
         oneAfterTheOther.console == concurrent.console &&
         oneAfterTheOther.files == concurrent.files);
  return 0;
}
