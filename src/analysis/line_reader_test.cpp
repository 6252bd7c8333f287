/*
 * Runs LineReader over made-up sources on FakeSystem and compares the records, their numbers and
 * the failure flag with what is expected. ReadAll opens a source, starts the reader and reads to
 * the end; ReadBytes does so with a fresh reader and a chosen read size. Tables give the expected
 * lines outright, while the later tests compare two ways of reading: records in place against
 * assembled ones, and ReadCandidateLine against a text search over assembled lines. Many sources
 * are read at several chunk sizes, since each puts the refills of the buffer elsewhere.
 */
#include "analysis/line_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fake_system.h"

namespace karvo {
namespace {

using Lines = std::vector<std::pair<std::uint32_t, std::string>>;

// The end number is one past the last line counted, because the read that finds the end counts
// too: "A\nB" ends with 3.
struct ReadOutcome {
  Lines lines;
  std::uint32_t endLineNumber = 0;
  bool readFailed = false;
};

// The line without the blanks behind its last character.
std::string Trimmed(std::string_view line) {
  // For an empty or all-blank line the search gives npos, and npos + 1 wraps to 0, so the result
  // is empty.
  return std::string(line.substr(0, line.find_last_not_of(' ') + 1));
}

// Opens path on the fake system and reads it to its end.
ReadOutcome ReadAll(FakeSystem& system, LineReader& reader, const std::string& path) {
  // The slot opened here must be the one given to Start, through which the reader fetches its
  // bytes.
  EXPECT_EQ(system.OpenSource(0, path), "00");
  ReadOutcome outcome;
  reader.Start(0);
  while (reader.ReadSourceLine(system)) {
    outcome.lines.emplace_back(reader.LineNumber(), Trimmed(reader.Line()));
  }
  // Taken after the loop, so that the read that returned false is counted.
  outcome.endLineNumber = reader.LineNumber();
  outcome.readFailed = reader.ReadFailed();
  return outcome;
}

ReadOutcome ReadBytes(const std::string& bytes, std::size_t chunk,
                      LineReader::Records records = LineReader::Records::kInPlaceWherePlain) {
  FakeSystem system;
  system.files["S.PLI"] = bytes;
  system.readChunk = chunk;
  // The reader holds its 64 KiB buffer as a member; here it lies on the heap, not on the stack.
  const auto reader = std::make_unique<LineReader>(records);
  return ReadAll(system, *reader, "S.PLI");
}

// Exactly one full record: a further ordinary character begins the next one.
const std::string k80(80, 'A');
const std::string kCtrlZ = "\x1A";

// The cases serve three tests: the literal check, the comparison of both record paths and the one
// of the candidate lines. A case added here runs in all of them.
struct LineCase {
  const char* name;
  std::string bytes;
  Lines lines;
  std::uint32_t endLineNumber;
};

// A TAB leads from column 7 to 8 but from column 8 to 16, hence one blank before D and eight
// before E. After 76 characters it leads to (76 / 8 + 1) * 8 = 80, so the record is full and X
// opens the next. The source with a NUL inside gives its length, 7, since the literal would
// otherwise end at the NUL. In "only comment lines", two uncounted deliveries still move the
// number on: 1 and 2 for the lines, 3 for the end.
const LineCase kLineCases[] = {
    {"LF and CR LF end a line", "A\nB\r\nC\n", {{1, "A"}, {2, "B"}, {3, "C"}}, 4},
    {"a lone CR is dropped", "A\rB\r\r\n\rC\n", {{1, "AB"}, {2, "C"}}, 3},
    {"TAB goes to the next multiple of 8",
     "\tX\n\t\tY\nAB\tC\n1234567\tD\n12345678\tE\n",
     {{1, std::string(8, ' ') + "X"},
      {2, std::string(16, ' ') + "Y"},
      {3, "AB      C"},
      {4, "1234567 D"},
      {5, "12345678        E"}},
     6},
    {"other control characters are kept",
     std::string("A\001\014\0\033B\n", 7),
     {{1, std::string("A\001\014\0\033B", 6)}},
     2},
    {"Ctrl-Z ends the file, the text before it is a last line",
     "AB\nCD" + kCtrlZ + "EF\nGH\n",
     {{1, "AB"}, {2, "CD"}},
     3},
    {"Ctrl-Z at the start of a line", "AB\n" + kCtrlZ + "CD\n", {{1, "AB"}}, 2},
    {"a long line gives several records",
     k80 + std::string(20, 'B') + "\nNEXT\n",
     {{1, k80}, {2, std::string(20, 'B')}, {3, "NEXT"}},
     4},
    {"exactly 80 then LF is one record", k80 + "\nNEXT\n", {{1, k80}, {2, "NEXT"}}, 3},
    {"exactly 80 then CR LF is one record", k80 + "\r\nNEXT\n", {{1, k80}, {2, "NEXT"}}, 3},
    {"exactly 160 gives two records", k80 + k80 + "\nNEXT\n", {{1, k80}, {2, k80}, {3, "NEXT"}}, 4},
    {"a TAB reaching column 80 ends the record",
     std::string(76, 'A') + "\tX\n",
     {{1, std::string(76, 'A')}, {2, "X"}},
     3},
    {"comment lines are counted, never delivered",
     "*C1\nA\n*C2\n*\n *B\n\t*C\n",
     {{2, "A"}, {5, " *B"}, {6, std::string(8, ' ') + "*C"}},
     7},
    {"a comment line after a long line", k80 + "B\n*C\nD\n", {{1, k80}, {2, "B"}, {4, "D"}}, 5},
    {"a last line without line end", "A\nB", {{1, "A"}, {2, "B"}}, 3},
    {"an empty line is a blank record", "\n\nA\n", {{1, ""}, {2, ""}, {3, "A"}}, 4},
    {"an empty file", "", {}, 1},
    {"only comment lines", "*A\n*B", {}, 3},
};

TEST(LineReader, DeliversRecordsWhateverTheReadSize) {
  for (const LineCase& c : kLineCases) {
    // At chunk 1 a record with text is not yet whole in the buffer when it is looked at and has to
    // be assembled; at 4096 a whole case fits in one read.
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
      const ReadOutcome outcome = ReadBytes(c.bytes, chunk);
      EXPECT_EQ(outcome.lines, c.lines) << c.name << ", chunk " << chunk;
      EXPECT_EQ(outcome.endLineNumber, c.endLineNumber) << c.name << ", chunk " << chunk;
      EXPECT_FALSE(outcome.readFailed) << c.name << ", chunk " << chunk;
    }
  }
}

TEST(LineReader, LineEndAcrossTheBufferEdge) {
  // 819 lines of 80 bytes, then a line whose CR is the 65536th byte and whose LF follows.
  std::string bytes;
  Lines expected;
  for (std::uint32_t i = 1; i <= 819; ++i) {
    bytes += std::string(78, 'X') + "\r\n";
    expected.emplace_back(i, std::string(78, 'X'));
  }
  bytes += std::string(15, 'E') + "\r\nEND\n";
  expected.emplace_back(820, std::string(15, 'E'));
  expected.emplace_back(821, "END");
  // 819 * 80 is 65520, and the 15 characters behind it put the CR at index 65535, the last byte a
  // full buffer holds. The check guards this arithmetic against changed lengths above.
  ASSERT_EQ(bytes[65535], '\r');
  // A chunk larger than the buffer fills it in one read, with the LF left outside. The last 16
  // bytes are then no more than a record's width, so they move to the front and the LF is read
  // behind them before the record is taken.
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{1} << 20}) {
    EXPECT_EQ(ReadBytes(bytes, chunk).lines, expected) << "chunk " << chunk;
  }
}

TEST(LineReader, ReadFailureEndsTheSource) {
  // The failed read is counted like any read that finds the end: two delivered lines give 3, a
  // failure before the first gives 1. With 8 bytes read, "CC" is already there but is dropped,
  // whereas at a regular end of file it would count as a last line.
  struct FailureCase {
    const char* name;
    std::size_t failsAfter;
    Lines lines;
    std::uint32_t endLineNumber;
  };
  // " A\nBB\nCCC\nD\n": lines end after bytes 3, 6 and 10.
  const FailureCase cases[] = {
      {"at the first read", 0, {}, 1},
      {"at a line end", 6, {{1, " A"}, {2, "BB"}}, 3},
      {"inside a line, which is not delivered", 8, {{1, " A"}, {2, "BB"}}, 3},
  };
  for (const FailureCase& c : cases) {
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{4096}}) {
      FakeSystem system;
      system.files["S.PLI"] = " A\nBB\nCCC\nD\n";
      system.readChunk = chunk;
      system.readFailsAfter = c.failsAfter;
      LineReader reader;
      const ReadOutcome outcome = ReadAll(system, reader, "S.PLI");
      EXPECT_EQ(outcome.lines, c.lines) << c.name << ", chunk " << chunk;
      EXPECT_EQ(outcome.endLineNumber, c.endLineNumber) << c.name << ", chunk " << chunk;
      EXPECT_TRUE(outcome.readFailed) << c.name << ", chunk " << chunk;
    }
  }
}

// Records look ahead in the buffer, and so may read past a Ctrl-Z; a read
// that fails there is no read error, since the file ended before it.
TEST(LineReader, FailedReadBehindCtrlZIsNoReadError) {
  for (const LineReader::Records records :
       {LineReader::Records::kInPlaceWherePlain, LineReader::Records::kAlwaysAssembled}) {
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{4}, std::size_t{4096}}) {
      FakeSystem system;
      system.files["S.PLI"] = "A\nB" + kCtrlZ + std::string(200, 'X') + "\n";
      system.readChunk = chunk;
      // The Ctrl-Z is at index 3, well before the failure. At chunk 4096 the reader meets the
      // failure while looking ahead for B's record; it only notes it, because B ends at the Ctrl-Z
      // without needing more bytes.
      system.readFailsAfter = 10;
      const auto reader = std::make_unique<LineReader>(records);
      const ReadOutcome outcome = ReadAll(system, *reader, "S.PLI");
      EXPECT_EQ(outcome.lines, (Lines{{1, "A"}, {2, "B"}})) << "chunk " << chunk;
      EXPECT_FALSE(outcome.readFailed) << "chunk " << chunk;
    }
  }
}

TEST(LineReader, StartBeginsTheNextSourceAfresh) {
  FakeSystem system;
  system.files["A.PLI"] = "A1\nA2" + kCtrlZ + "LEFT OVER\n";
  system.files["B.PLI"] = "B1\n";
  system.files["C.PLI"] = "C1\nC2\n";
  // One reader goes through all the sources, so anything Start leaves behind would show in the
  // next outcome.
  LineReader reader;

  EXPECT_EQ(ReadAll(system, reader, "A.PLI").lines, (Lines{{1, "A1"}, {2, "A2"}}));
  // Bytes still buffered behind the Ctrl-Z belong to A.PLI only.
  const ReadOutcome second = ReadAll(system, reader, "B.PLI");
  EXPECT_EQ(second.lines, (Lines{{1, "B1"}}));
  // One line and the end: the number starts again from 0 instead of going on from A.PLI.
  EXPECT_EQ(second.endLineNumber, 2u);

  // Three bytes are just "C1\n", so the failure comes where the second line should begin.
  system.readFailsAfter = 3;
  EXPECT_TRUE(ReadAll(system, reader, "C.PLI").readFailed);
  system.readFailsAfter = std::string::npos;
  // The same file again, now without the failure: both lines must come, and the flag must be down.
  const ReadOutcome afterFailure = ReadAll(system, reader, "C.PLI");
  EXPECT_EQ(afterFailure.lines, (Lines{{1, "C1"}, {2, "C2"}}));
  EXPECT_FALSE(afterFailure.readFailed);
}

// A read failure belongs to its source: the next one is read whole and
// without one, also where it ends at a Ctrl-Z, before any read finds its end.
TEST(LineReader, StartAfterAFailedReadBeginsWithoutTheFailure) {
  // The two endings test different resets. Running out of bytes assigns the failure flag anew, but
  // a source that ends at a Ctrl-Z never gets there, so only Start can have cleared it.
  for (const std::string& next : {std::string("C1\nC2\n"), "C1\nC2" + kCtrlZ + "\n"}) {
    FakeSystem system;
    system.files = {{"F.PLI", " A\nBB\n"}, {"N.PLI", next}};
    LineReader reader;
    system.readFailsAfter = 3;
    // Without a failure in the first source, the checks on the second would prove nothing.
    ASSERT_TRUE(ReadAll(system, reader, "F.PLI").readFailed);
    system.readFailsAfter = std::string::npos;
    const ReadOutcome outcome = ReadAll(system, reader, "N.PLI");
    EXPECT_EQ(outcome.lines, (Lines{{1, "C1"}, {2, "C2"}})) << '"' << next << '"';
    EXPECT_FALSE(outcome.readFailed) << '"' << next << '"';
  }
}

}  // namespace
}  // namespace karvo

namespace karvo {
namespace {

// The in-place path against the assembled one, which puts every record
// together column by column.
void ExpectBothPathsAgree(const std::string& bytes, const std::string& context) {
  // 80 and 81 lie on either side of a limit: 80 ordinary bytes do not show what follows them, so
  // that record is assembled, while with an 81st in the buffer it is taken in place.
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{80}, std::size_t{81},
                                  std::size_t{4096}, std::size_t{1} << 20}) {
    const ReadOutcome inPlace = ReadBytes(bytes, chunk);
    const ReadOutcome assembled = ReadBytes(bytes, chunk, LineReader::Records::kAlwaysAssembled);
    EXPECT_EQ(inPlace.lines, assembled.lines) << context << ", chunk " << chunk;
    EXPECT_EQ(inPlace.endLineNumber, assembled.endLineNumber) << context << ", chunk " << chunk;
  }
}

TEST(LineReader, InPlaceRecordsAreTheAssembledOnes) {
  const std::string k81 = std::string(81, 'B');
  // The literal after "AB\x1A" is split because C and D are hexadecimal digits and would be read
  // as part of the escape.
  const std::string cases[] = {
      std::string(76, 'A') + "\tX\n" + std::string(79, 'A') + "\tY\n\tZ\n",
      k80 + "\n" + k81 + "\n" + k80 + "\r\n" + k81 + "\r\n" + k80,
      k80 + "\r" + k80 + "\rA\n" + k80 + "\t\n",
      "AB\x1A"
      "CD\n" +
          k80 + "\x1A\n",
      k80 + "*NOT A COMMENT LINE\n*COMMENT\n" + k80 + k80 + "*\n",
      std::string("A\0B\n\001\n", 6),
      "\n\n\r\n\r\r\n",
  };
  for (const LineCase& c : kLineCases) ExpectBothPathsAgree(c.bytes, c.name);
  for (const std::string& bytes : cases) ExpectBothPathsAgree(bytes, "\"" + bytes + "\"");
}

// Line ends, TABs, CRs and Ctrl-Z at every place around the buffer's edge:
// a CR LF split by a refill, a record that a refill cuts anywhere.
TEST(LineReader, InPlaceRecordsAreTheAssembledOnesAcrossTheBufferEdge) {
  // Repeats the reader's private buffer size and has to change with it, or the sources no longer
  // meet the edge.
  const std::size_t edge = std::size_t{64} * 1024;
  for (const std::string tail : {"\r\nX\n", "\nX\n", "\tX\n", "X\x1AY\n", "\rX\n"}) {
    // Starting 90 bytes before the edge, more than a record's width, lets the edge cut the last
    // records at every column.
    for (std::size_t before = edge - 90; before <= edge + 2; ++before) {
      std::string bytes;
      while (bytes.size() + 41 <= before) bytes += std::string(40, 'L') + "\n";
      // The loop leaves 0 to 40 bytes to fill, so the tail begins exactly at offset before. For
      // 65446, 1596 lines of 41 bytes make 65436, and ten M follow.
      bytes += std::string(before - bytes.size(), 'M') + tail + " CALL END;\n";
      const ReadOutcome inPlace = ReadBytes(bytes, edge);
      const ReadOutcome assembled = ReadBytes(bytes, edge, LineReader::Records::kAlwaysAssembled);
      ASSERT_EQ(inPlace.lines, assembled.lines) << "before " << before;
      ASSERT_EQ(inPlace.endLineNumber, assembled.endLineNumber) << "before " << before;
    }
  }
}

TEST(LineReader, InPlaceRecordsAreTheAssembledOnesOnRandomSources) {
  const char alphabet[] = "AAAAAAAAAAAAAAAAAAAA     *\n\n\n\r\t\x1A";
  // A fixed seed and unsigned arithmetic that wraps give the same sources in every run, so a
  // failing round can be repeated.
  std::uint32_t state = 7;
  for (int round = 0; round < 300; ++round) {
    std::string bytes(static_cast<std::size_t>(round * 7), ' ');
    for (char& c : bytes) {
      state = state * 1103515245U + 12345U;
      // The index comes from the upper bits, as the low bits of such a generator repeat after
      // short periods; the - 1 leaves out the literal's closing NUL.
      c = alphabet[(state >> 16) % (sizeof alphabet - 1)];
      // Ctrl-Z ends a file early: keep it rare.
      if (c == '\x1A' && (state >> 8) % 8 != 0) c = 'Z';
    }
    ExpectBothPathsAgree(bytes, "round " + std::to_string(round));
    // Stops at the first round that differs, so that its report is not buried under later ones.
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace karvo

namespace karvo {
namespace {

// The lines ReadCandidateLine delivers, against the reference: every line
// put together column by column, kept when "CA" or "PR" begins in its first
// 72 columns.
Lines Candidates(const std::string& bytes, std::size_t chunk) {
  FakeSystem system;
  system.files["S.PLI"] = bytes;
  system.readChunk = chunk;
  EXPECT_EQ(system.OpenSource(0, "S.PLI"), "00");
  const auto reader = std::make_unique<LineReader>();
  reader->Start(0);
  Lines lines;
  while (reader->ReadCandidateLine(system))
    lines.emplace_back(reader->LineNumber(), Trimmed(reader->Line()));
  // The closing entry carries the end number, which also checks the count of lines passed over
  // behind the last candidate.
  lines.emplace_back(reader->LineNumber(), "(end)");
  return lines;
}

Lines CandidatesOfTheReference(const std::string& bytes) {
  const ReadOutcome all = ReadBytes(bytes, 4096, LineReader::Records::kAlwaysAssembled);
  Lines lines;
  for (const auto& [number, line] : all.lines) {
    // Cutting at 72 splits a pair that begins in the last scanned column: "CA" behind 70 blanks is
    // found, behind 71 it is not.
    const std::string scanned = line.substr(0, 72);
    if (scanned.find("CA") != std::string::npos || scanned.find("PR") != std::string::npos) {
      lines.emplace_back(number, line);
    }
  }
  lines.emplace_back(all.endLineNumber, "(end)");
  return lines;
}

void ExpectTheReferencesCandidates(const std::string& bytes, const std::string& context) {
  const Lines expected = CandidatesOfTheReference(bytes);
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{100},
                                  std::size_t{4096}, std::size_t{1} << 20}) {
    EXPECT_EQ(Candidates(bytes, chunk), expected) << context << ", chunk " << chunk;
  }
}

TEST(LineReader, CandidateLinesHoldCaOrPrInTheirScannedColumns) {
  // In the case with ten TABs these fill 80 columns, so X is a record of its own and CALL A has
  // number 3. Nine TABs reach column 72: eight X fill that record, number 4, and CALL B is 5; nine
  // X spill over into 6 and 7, and CALL C is 8. A line passed over by the marks alone must count
  // just so.
  const std::string cases[] = {
      " CALL X;\n A = B;\n X: PROC;\n\tCALL Y;\n\t\tQ = 1;\r\n C\tA\n",
      // A pair in the last scanned column, or behind it, does not count.
      std::string(70, ' ') + "CA\n" + std::string(71, ' ') + "CA\n" + std::string(72, ' ') +
          "CALL\n",
      std::string(8, '\t') + "CALL\n" + std::string(7, '\t') + "CALL\n",
      // Long lines: the pair in the second record of a line, or across the two.
      std::string(100, 'X') + "CALL\n" + std::string(79, 'X') + "CA\n" + std::string(80, 'X') +
          "*PR\n",
      "*CALL X;\n*\tPROC\n CA\x1APR\n",
      std::string(76, 'A') + "\tCA\n" + std::string(79, 'A') + "\r\r\nPR\n",
      // Lines passed over that give two records: the line after them counts both.
      std::string(81, 'X') + "\n CALL A;\n" + std::string(80, 'X') + "\r\n CALL B;\n",
      std::string(10, '\t') + "X\n CALL A;\n" + std::string(9, '\t') + "XXXXXXXX\n CALL B;\n" +
          std::string(9, '\t') + "XXXXXXXXX\n CALL C;\n",
      "CA\nPR\nC\nA\n",
  };
  for (const std::string& bytes : cases) ExpectTheReferencesCandidates(bytes, "\"" + bytes + "\"");
  for (const LineCase& c : kLineCases) ExpectTheReferencesCandidates(c.bytes, c.name);
}

TEST(LineReader, CandidateLinesOfRandomSources) {
  // Rich in C, A, P and R, so that keyword pairs arise by chance, also across line ends, TABs and
  // full records.
  const char alphabet[] = "AAAAAAAAAACCCCPPPRR      *\n\n\n\n\r\t\t\x1A";
  std::uint32_t state = 11;
  for (int round = 0; round < 300; ++round) {
    // Lengths run from 0, an empty source, to 299 * 11 = 3289 bytes, so chunk 4096 takes each
    // source in one read.
    std::string bytes(static_cast<std::size_t>(round * 11), ' ');
    for (char& c : bytes) {
      state = state * 1103515245U + 12345U;
      c = alphabet[(state >> 16) % (sizeof alphabet - 1)];
      if (c == '\x1A' && (state >> 8) % 8 != 0) c = 'Z';
    }
    ExpectTheReferencesCandidates(bytes, "round " + std::to_string(round));
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace karvo
