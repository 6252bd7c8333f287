/*
 * Builds one JSON object from the call model in memory and writes it indented by two spaces. Small
 * helpers make the column and source lists, and an ordered JSON type keeps the fields in the order
 * they are listed. What the model does not know becomes null, so Render refuses no model.
 */
#include "view/json_writer.h"

#include <nlohmann/json.hpp>

namespace karvo::view {
namespace {

using Json = nlohmann::ordered_json;

Json TextOrNull(const std::string& text) { return text.empty() ? Json(nullptr) : Json(text); }

Json ColumnsJson(const CallModel& model) {
  // Starting from an explicit array makes an empty list print as [], where a default value would
  // print as null.
  Json columns = Json::array();
  for (const ModelColumn& column : model.columns) {
    columns.push_back(
        {{"name", TextOrNull(column.name)}, {"complete", column.shown == Shown::kWhole}});
  }
  return columns;
}

Json CallsJson(const CallModel& model, const ModelFile& file) {
  Json calls = Json::array();
  for (const ModelCell& cell : file.cells) {
    // The model counts columns from 0 and the output from 1: index 2 is written as column 3.
    calls.push_back({{"column", cell.column + 1},
                     {"name", TextOrNull(model.columns[cell.column].name)},
                     {"count", cell.count},
                     {"tenOrMore", cell.atLeast},
                     {"firstLine", cell.sites.empty() ? Json(nullptr) : Json(cell.sites[0].line)}});
  }
  return calls;
}

Json SourcesJson(const CallModel& model) {
  Json sources = Json::array();
  for (const ModelFile& file : model.files) {
    sources.push_back({{"stem", file.name},
                       {"file", TextOrNull(file.path)},
                       {"fileComplete", file.pathShown == Shown::kWhole},
                       {"calls", CallsJson(model, file)}});
  }
  return sources;
}

}  // namespace

std::optional<Problem> JsonWriter::Render(const CallModel& model, std::ostream& out) const {
  const Json json = {
      {"report", model.title},
      {"date", model.date},
      {"columnCount", model.namesInAll},
      {"tagRows", !model.noCallSites},
      {"cut",
       {{"header", model.cuts.names},
        {"columns", model.cuts.columns},
        {"tagRows", model.cuts.sites}}},
      {"columns", ColumnsJson(model)},
      {"sources", SourcesJson(model)},
  };
  // Names and file names are bytes; what is not UTF-8 becomes U+FFFD.
  out << json.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
  return std::nullopt;
}

}  // namespace karvo::view
