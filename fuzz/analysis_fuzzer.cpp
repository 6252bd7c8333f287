// Differential target for the fast paths of the analysis: the bytes are read
// as one source with records looked at in place and with every record put
// together; both must deliver the same candidate lines and record the same
// declarations, calls and console lines, and on every line the early-stopping
// cut must give the whole cut's first two words.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "analysis/statement_scanner.h"
#include "analysis/word_cutter.h"
#include "fake_system.h"

namespace {

using karvo::LineReader;

void Expect(bool holds) {
  if (!holds) __builtin_trap();
}

// Every line of the source as the reference reads it, each cut both ways.
void CompareCuts(karvo::FakeSystem& system) {
  const auto reader = std::make_unique<LineReader>(LineReader::Records::kAlwaysAssembled);
  Expect(system.OpenSource(0, "S.PL1") == "00");
  reader->Start(0);
  karvo::WordSlots words;
  while (reader->ReadSourceLine(system)) {
    karvo::CutWords(karvo::Text<karvo::kLineWidth>(reader->Line()), words);
    const karvo::FirstWords first = karvo::CutFirstWords(reader->Line());
    Expect(first.w1 == words[0].Trimmed() && first.w2 == words[1].Trimmed());
  }
}

struct Recorded {
  std::string console;
  std::string lists;
};

Recorded Record(karvo::FakeSystem& system, LineReader::Records records) {
  const auto analysis = std::make_unique<karvo::SourceAnalysis>();
  analysis->reader = LineReader(records);
  system.console.clear();
  Expect(system.OpenSource(0, "S.PL1") == "00");
  karvo::ShownEvents shown(system);
  karvo::RecordStatements(*analysis, 0, system, shown);
  Recorded recorded{system.console, {}};
  const karvo::SourceLists& lists = analysis->lists;
  for (std::uint16_t i = 0; i < lists.procedureCount; ++i) {
    recorded.lists.append(lists.procedureList[i].View());
  }
  for (std::uint16_t i = 0; i < lists.callListCount; ++i) {
    recorded.lists.append(lists.callList[i].calleeName.View());
    recorded.lists.append(std::to_string(lists.callList[i].callLine));
  }
  return recorded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  karvo::FakeSystem system;
  system.readChunk = 1 + size % 4099;
  system.files["S.PL1"] = std::string(reinterpret_cast<const char*>(data), size);
  CompareCuts(system);
  const Recorded inPlace = Record(system, LineReader::Records::kInPlaceWherePlain);
  const Recorded assembled = Record(system, LineReader::Records::kAlwaysAssembled);
  Expect(inPlace.console == assembled.console && inPlace.lists == assembled.lists);
  return 0;
}
