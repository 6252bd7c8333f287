/*
 * Turns a report's column names, counts and dates into the text a reader sees.
 */
#include "view/report.h"

#include <cstdio>

#include "view/call_model.h"

namespace karvo::view {

std::string ColumnLabel(const Report& report, std::size_t column) {
  const Column& shown = report.columns[column];
  return ShownLabel(shown.name, shown.shown, column);
}

std::string CountText(int count) { return CountText(count, count >= kTenOrMore); }

std::string IsoDate(const Date& date) {
  // Ten characters for a four-digit year, such as 2026-12-22, and the terminating zero.
  char text[11];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

}  // namespace karvo::view
