#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/source_lists.h"
#include "scan/lexer.h"

namespace karvo::scan {

/// One record of 80 columns as karvo reads it, with the first two words it
/// cuts from it.
struct KarvoRecord {
  /// The editor's line the record belongs to: a line longer than 80
  /// columns gives several records.
  std::uint32_t line = 0;
  /// karvo's number of the record, counted from 1 over the whole source,
  /// comment lines included: the number its TAG rows give.
  std::uint32_t record = 0;
  std::string w1;
  std::string w2;
  /// The byte column of W1 in the editor's line; 0 when W1 is blank.
  std::uint32_t w1Column = 0;
};

/// An editor's line that was asked for: its text and every record of it
/// that karvo reads (none for a comment line, * in column 1).
struct KarvoLine {
  std::uint32_t line = 0;
  std::string text;  ///< without its line end
  std::vector<KarvoRecord> records;
};

/// What karvo's first pass over a source records, told by karvo's own
/// analysis, with the editor's line of each CALL it records.
struct KarvoReading {
  /// The declarations and CALL lines, as the pass records them: at most
  /// 200 of each, names as written.
  SourceLists lists;
  /// One per entry of lists.callList, in order: the record of the CALL.
  std::vector<KarvoRecord> calls;
  /// The lines asked for, in order of their numbers, those the source holds.
  std::vector<KarvoLine> lines;
  /// The source could not be read to its end.
  bool failed = false;
};

/// Reads a source as karvo does: first as karvo's first pass (its line
/// reader, word cutter and statement scanner) reads it, through first;
/// then line by line through second, over the same bytes, to tell which
/// editor's line each record belongs to. lines are the editor's lines to
/// keep, in ascending order.
KarvoReading ReadAsKarvo(ByteSource& first, ByteSource& second,
                         const std::vector<std::uint32_t>& lines);

/// The byte column, from 1, of the column (from 0) of the record (from 0)
/// that the editor's line gives karvo's reader: a CR is no column, a TAB
/// runs to the next multiple of 8, and a record holds 80 columns. A column
/// within a TAB gives the TAB's byte; 0 when the line has no such column.
std::uint32_t ByteColumnOf(std::string_view line, std::uint32_t record, std::size_t column);

/// The column, from 0, in karvo's records of the byte column (from 1) of
/// the line, counted over the whole line: 80 for each record before its own.
std::size_t RecordColumnOf(std::string_view line, std::uint32_t byteColumn);

}  // namespace karvo::scan
