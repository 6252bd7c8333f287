/*
 * Writes a scanned graph as JSON text by turning each element into a small JSON value of its own
 * and streaming it out. WriteJson holds a table of five lists, each with its key, its length and a
 * function that builds one element, and hands them in turn to WriteJsonArray. The element builders
 * share AddPlace for positions, Text for strings and IndexOrNull for references. Keys come out in
 * the order they are inserted, because ordered_json keeps that order, so moving an assignment
 * changes the output.
 */
#include "scan/json_writer.h"

#include <array>
#include <cstddef>
#include <functional>

#include <nlohmann/json.hpp>

#include "scan/json_pieces.h"
#include "scan/rules.h"
#include "view/utf8.h"

namespace karvo::scan {
namespace {

using Json = nlohmann::ordered_json;

// By default nlohmann's dump throws on a string that is not valid UTF-8, so text from the sources
// is repaired before it becomes a value.
Json Text(std::string_view text) { return view::ValidUtf8(text); }

// Tests whether an index is present, not its value: 0 is a real index and is written as 0.
Json IndexOrNull(const std::optional<std::uint32_t>& index) {
  return index ? Json(*index) : Json(nullptr);
}

// "file", "line" and "column" of a place, into object.
void AddPlace(const Graph& graph, const Location& at, Json& object) {
  // The index is not checked, so at.file must be below graph.files.size().
  object["file"] = Text(graph.files[at.file].path);
  object["line"] = at.line;
  object["column"] = at.column;
}

Json PlaceJson(const Graph& graph, const Location& at) {
  Json place = Json::object();
  AddPlace(graph, at, place);
  return place;
}

Json FileJson(const FileRecord& file) {
  const Margins& margins = file.margins;
  return {{"path", Text(file.path)},
          {"lines", file.lines},
          {"margins", margins.Free() ? Json(nullptr) : Json::array({margins.left, margins.right})}};
}

Json EntriesJson(const Graph& graph, const Procedure& procedure) {
  // Made as an array from the start: a default Json is null, and a procedure without entries would
  // then give null instead of [].
  Json entries = Json::array();
  for (const Entry& entry : procedure.entries) {
    Json object = {{"name", Text(entry.name)}};
    AddPlace(graph, entry.at, object);
    entries.push_back(std::move(object));
  }
  return entries;
}

// The id is the position in graph.procedures, the number by which "parent", "caller" and "target"
// refer to a procedure.
Json ProcedureJson(const Graph& graph, std::size_t id) {
  const Procedure& procedure = graph.procedures[id];
  Json object = {
      {"id", id}, {"name", Text(procedure.name)}, {"entries", EntriesJson(graph, procedure)}};
  AddPlace(graph, procedure.at, object);
  object["endLine"] = procedure.endLine;
  object["parent"] = IndexOrNull(procedure.parent);
  object["external"] = procedure.external;
  object["main"] = procedure.main;
  return object;
}

Json CallJson(const Graph& graph, const CallSite& call) {
  // May be null, and a JSON string must not be built from a null pointer, hence the test below.
  const char* basis = BasisName(call.basis);
  Json object = {{"caller", IndexOrNull(call.caller)},
                 {"name", Text(graph.NameOf(call))},
                 {"kind", KindName(call.kind)},
                 {"resolution", ResolutionName(call.resolution)},
                 {"basis", basis != nullptr ? Json(basis) : Json(nullptr)},
                 {"target", IndexOrNull(call.target)},
                 {"targetAt", call.targetAt ? PlaceJson(graph, *call.targetAt) : Json(nullptr)}};
  AddPlace(graph, call.at, object);
  return object;
}

Json IncludeJson(const Graph& graph, const Include& include) {
  Json object = {{"member", Text(include.member)}, {"kind", IncludeKindName(include.kind)}};
  AddPlace(graph, include.at, object);
  object["found"] = include.file ? Text(graph.files[*include.file].path) : Json(nullptr);
  return object;
}

Json FindingJson(const Graph& graph, const Finding& finding) {
  Json object = {{"rule", std::string(RuleOf(finding.rule).id)},
                 {"level", LevelName(finding.level)}};
  AddPlace(graph, finding.at, object);
  object["message"] = Text(finding.message);
  object["subject"] = Text(finding.subject);
  return object;
}

/// A list of the graph under its key, with the JSON of its i-th element.
struct List {
  const char* key;
  std::size_t count;
  // Called with an index below count; the lambdas hold the graph by reference, so a List must not
  // outlive it.
  std::function<Json(std::size_t)> element;
};

}  // namespace

void WriteJson(const Graph& graph, std::ostream& out) {
  // The lists are written one element at a time: made as one value, the
  // JSON of a 70 MB file's graph took the run's peak to 511 MB; so, 69 MB.
  const std::array<List, 5> lists = {{
      {"files", graph.files.size(), [&](std::size_t i) { return FileJson(graph.files[i]); }},
      {"procedures", graph.procedures.size(),
       [&](std::size_t i) { return ProcedureJson(graph, i); }},
      {"calls", graph.calls.size(), [&](std::size_t i) { return CallJson(graph, graph.calls[i]); }},
      {"includes", graph.includes.size(),
       [&](std::size_t i) { return IncludeJson(graph, graph.includes[i]); }},
      {"findings", graph.findings.size(),
       [&](std::size_t i) { return FindingJson(graph, graph.findings[i]); }},
  }};
  out << "{\n";
  for (std::size_t k = 0; k < lists.size(); ++k) {
    out << "  " << Json(lists[k].key).dump() << ": ";
    WriteJsonArray(lists[k].count, lists[k].element, 1, out);
    // JSON allows no comma after the last member: k = 0 to 3 end in a comma, k = 4 in a line feed
    // alone.
    out << (k + 1 < lists.size() ? ",\n" : "\n");
  }
  out << "}\n";
}

}  // namespace karvo::scan
