#include "view/json_writer.h"

#include <nlohmann/json.hpp>

namespace karvo::view {
namespace {

using Json = nlohmann::ordered_json;

Json TextOrNull(const std::string& text) { return text.empty() ? Json(nullptr) : Json(text); }

Json ColumnsJson(const Report& report) {
  Json columns = Json::array();
  for (const Column& column : report.columns) {
    columns.push_back(
        {{"name", TextOrNull(column.name)}, {"complete", column.shown == Shown::kWhole}});
  }
  return columns;
}

Json CallsJson(const Report& report, const Source& source) {
  Json calls = Json::array();
  for (std::size_t c = 0; c < source.cells.size(); ++c) {
    const Cell& cell = source.cells[c];
    if (cell.count == 0) continue;
    calls.push_back({{"column", c + 1},
                     {"name", TextOrNull(report.columns[c].name)},
                     {"count", cell.count},
                     {"tenOrMore", cell.count >= kTenOrMore},
                     {"firstLine", cell.firstLine ? Json(*cell.firstLine) : Json(nullptr)}});
  }
  return calls;
}

Json SourcesJson(const Report& report) {
  Json sources = Json::array();
  for (const Source& source : report.sources) {
    sources.push_back({{"stem", source.stem},
                       {"file", TextOrNull(source.fileName)},
                       {"fileComplete", source.fileNameShown == Shown::kWhole},
                       {"calls", CallsJson(report, source)}});
  }
  return sources;
}

}  // namespace

std::optional<Problem> JsonWriter::Write(const Report& report, std::ostream& out) const {
  const Json json = {
      {"report", report.name},
      {"date", IsoDate(report.date)},
      {"columnCount", report.columnCount},
      {"tagRows", report.tagRows},
      {"cut",
       {{"header", report.headerCut},
        {"columns", report.columnsCut},
        {"tagRows", report.tagRowsCut}}},
      {"columns", ColumnsJson(report)},
      {"sources", SourcesJson(report)},
  };
  // Names and file names are bytes; what is not UTF-8 becomes U+FFFD.
  out << json.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
  return std::nullopt;
}

}  // namespace karvo::view
