#include "view/report.h"

#include <algorithm>
#include <cstdio>

namespace karvo::view {

std::string ColumnLabel(const Report& report, std::size_t column) {
  const Column& shown = report.columns[column];
  switch (shown.shown) {
    case Shown::kWhole:
      return shown.name;
    case Shown::kStart:
      return shown.name + "...";
    case Shown::kMissing:
      break;
  }
  return "(column " + std::to_string(column + 1) + ")";
}

const std::string& SourceLabel(const Source& source) {
  return source.fileName.empty() ? source.stem : source.fileName;
}

std::string CountText(int count) {
  return count >= kTenOrMore ? std::to_string(kTenOrMore) + "+" : std::to_string(count);
}

std::size_t CallerCount(const Report& report, std::size_t column) {
  return static_cast<std::size_t>(
      std::count_if(report.sources.begin(), report.sources.end(),
                    [column](const Source& source) { return source.cells[column].count > 0; }));
}

std::string IsoDate(const Date& date) {
  char text[11];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

}  // namespace karvo::view
