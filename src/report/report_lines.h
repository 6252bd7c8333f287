#pragma once

#include <cstdint>

#include "analysis/run_tables.h"
#include "platform/text.h"
#include "xref/name_ranking.h"

namespace karvo {

constexpr std::size_t kReportRecordWidth = 2300;
/// The matrix rows and TAG jump rows have cells for this many columns.
constexpr std::uint16_t kMatrixColumnCapacity = 500;

/// One line of the report; it is written without its trailing blanks.
using ReportRecord = Text<kReportRecordWidth>;

/// The report's name, ",20" and the date yymmdd, the number of sources and
/// the number of columns, each count as three digits.
void BuildSummaryLine(const Text<32>& reportFileName, const Text<6>& date,
                      std::uint16_t sourceCount, std::uint16_t columnCount, ReportRecord& record);

/// "," and the name of each column, cut at the width of the record.
void BuildColumnHeader(const Resolution& resolution, ReportRecord& record);

/// The source's StemName, then per column "," and a mark: blank for no call,
/// "1" to "9" for that many calls, "*" for more. columnCount is at most
/// kMatrixColumnCapacity.
void BuildMatrixRow(const SourceEntry& source, const RunTables& tables, std::uint16_t columnCount,
                    ReportRecord& record);

/// The source's FullName, then per column "," and the five-digit line of the
/// source's first call of the name, or five blanks; cut at the record's width.
/// columnCount is at most kMatrixColumnCapacity.
void BuildTagRow(const SourceEntry& source, const RunTables& tables, std::uint16_t columnCount,
                 ReportRecord& record);

}  // namespace karvo
