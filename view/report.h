#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "view/shown.h"

namespace karvo::view {

/// The count of a cell that stands for ten calls or more (the report's `*`).
constexpr int kTenOrMore = 10;

/// One cell of the matrix: how often a source calls a column's name.
struct Cell {
  /// 0 for no call, 1 to 9, or kTenOrMore.
  int count = 0;
  /// The line of the first call, when a TAG row gives it.
  std::optional<std::uint32_t> firstLine;
};

/// A called name, as the column header gives it (at most 8 characters).
struct Column {
  std::string name;
  Shown shown = Shown::kWhole;
};

/// One source: its matrix row and, with TAG rows, its TAG row.
struct Source {
  /// The row label: the file name up to its first `.`, at most 8 characters.
  std::string stem;
  /// The file name the TAG row gives, its first 15 characters; empty without
  /// TAG rows.
  std::string fileName;
  /// kStart when the file name fills all 15 characters and so may be longer.
  Shown fileNameShown = Shown::kMissing;
  /// One cell per column of the report.
  std::vector<Cell> cells;
};

struct Date {
  int year = 0;
  int month = 0;
  int day = 0;
};

/// An .XRF report as karvo-view reads it.
struct Report {
  /// The report's name as its summary line gives it.
  std::string name;
  Date date;
  /// The number of called names the summary line gives (its three digits).
  int columnCount = 0;
  /// The columns the matrix rows show, in report order: at most 500.
  std::vector<Column> columns;
  /// The sources in report order.
  std::vector<Source> sources;
  bool tagRows = false;
  /// The column header was cut: later names, or the end of the last one
  /// shown, are not in the report.
  bool headerCut = false;
  /// The run had more called names than the rows hold: only the first 500
  /// columns are shown.
  bool columnsCut = false;
  /// The TAG rows were cut: the lines of later columns are not in the report.
  bool tagRowsCut = false;
};

/// The column's name for a reader (ShownLabel).
std::string ColumnLabel(const Report& report, std::size_t column);

/// The count as a reader sees it: "1" to "9", or "10+" for ten or more.
std::string CountText(int count);

/// The ISO 8601 form of the date, yyyy-mm-dd.
std::string IsoDate(const Date& date);

}  // namespace karvo::view
