#include "report/report_lines.h"

#include <algorithm>
#include <string_view>

namespace karvo {
namespace {

constexpr std::size_t kLineDigits = 5;

// A row of the matrix or TAG jump part: a label, then one cell per column,
// each beginning with ",".
struct RowLayout {
  std::size_t labelWidth;
  std::size_t cellWidth;

  char* Cell(char* row, std::uint32_t column) const {
    return row + labelWidth + cellWidth * (column - 1);
  }
  void PutCommas(char* row, std::uint16_t columnCount) const {
    for (std::uint16_t c = 1; c <= columnCount; ++c) Cell(row, c)[0] = ',';
  }
};

constexpr RowLayout kMatrixRow{8, 2};
constexpr RowLayout kTagRow{15, 1 + kLineDigits};

/// Appends text at position, as far as the record has room.
std::size_t Append(ReportRecord& record, std::size_t position, std::string_view text) {
  const std::size_t length = std::min(text.size(), record.kWidth - position);
  std::copy_n(text.data(), length, record.Data() + position);
  return position + length;
}

char CallMark(std::uint32_t callCount) {
  return callCount > 9 ? '*' : static_cast<char>('0' + callCount);
}

// The entries of the source's run whose column has a cell in the rows.
template <typename Visit>
void ForEachShownCall(const SourceEntry& source, const RunTables& tables, std::uint16_t columnCount,
                      Visit visit) {
  if (source.firstCall == 0) return;
  for (std::uint16_t i = source.firstCall; i <= source.lastCall; ++i) {
    const ExternalCall& call = tables.Call(i);
    if (call.nameRank >= 1 && call.nameRank <= columnCount) visit(call);
  }
}

}  // namespace

void BuildSummaryLine(const Text<32>& reportFileName, const Text<6>& date,
                      std::uint16_t sourceCount, std::uint16_t columnCount, ReportRecord& record) {
  char counts[] = ",000,000";
  PutDigits(counts + 1, 3, sourceCount);
  PutDigits(counts + 5, 3, columnCount);
  record.Clear();
  std::size_t position = Append(record, 0, reportFileName.UpToBlank());
  position = Append(record, position, ",20");
  position = Append(record, position, date.View());
  Append(record, position, counts);
}

void BuildColumnHeader(const Resolution& resolution, ReportRecord& record) {
  record.Clear();
  std::size_t position = 0;
  for (std::uint16_t c = 0; c < resolution.distinctNameCount; ++c) {
    position = Append(record, position, ",");
    position = Append(record, position, resolution.columnNames[c].UpToBlank());
  }
}

void BuildMatrixRow(const SourceEntry& source, const RunTables& tables, std::uint16_t columnCount,
                    ReportRecord& record) {
  record.Clear();
  Append(record, 0, source.stemName.View());
  kMatrixRow.PutCommas(record.Data(), columnCount);
  ForEachShownCall(source, tables, columnCount, [&](const ExternalCall& call) {
    kMatrixRow.Cell(record.Data(), call.nameRank)[1] = CallMark(call.callCount);
  });
}

void BuildTagRow(const SourceEntry& source, const RunTables& tables, std::uint16_t columnCount,
                 ReportRecord& record) {
  // Cells past the record's width are cut, so the row is laid out whole first.
  Text<kTagRow.labelWidth + kTagRow.cellWidth * kMatrixColumnCapacity> row;
  std::copy_n(source.fullName.View().data(), kTagRow.labelWidth, row.Data());
  kTagRow.PutCommas(row.Data(), columnCount);
  ForEachShownCall(source, tables, columnCount, [&](const ExternalCall& call) {
    PutDigits(kTagRow.Cell(row.Data(), call.nameRank) + 1, kLineDigits, call.firstLine);
  });
  record.Assign(row.View());
}

}  // namespace karvo
