#include "scan/json_writer.h"

#include <nlohmann/json.hpp>

#include "view/utf8.h"

namespace karvo::scan {
namespace {

using Json = nlohmann::ordered_json;

Json Text(const std::string& text) { return view::ValidUtf8(text); }

Json IndexOrNull(const std::optional<std::uint32_t>& index) {
  return index ? Json(*index) : Json(nullptr);
}

// "file", "line" and "column" of a place, into object.
void AddPlace(const Graph& graph, const Location& at, Json& object) {
  object["file"] = Text(graph.files[at.file].path);
  object["line"] = at.line;
  object["column"] = at.column;
}

Json PlaceJson(const Graph& graph, const Location& at) {
  Json place = Json::object();
  AddPlace(graph, at, place);
  return place;
}

Json FilesJson(const Graph& graph) {
  Json files = Json::array();
  for (const FileRecord& file : graph.files) {
    const Margins& margins = file.margins;
    files.push_back(
        {{"path", Text(file.path)},
         {"lines", file.lines},
         {"margins", margins.Free() ? Json(nullptr) : Json::array({margins.left, margins.right})}});
  }
  return files;
}

Json EntriesJson(const Graph& graph, const Procedure& procedure) {
  Json entries = Json::array();
  for (const Entry& entry : procedure.entries) {
    Json object = {{"name", Text(entry.name)}};
    AddPlace(graph, entry.at, object);
    entries.push_back(std::move(object));
  }
  return entries;
}

Json ProceduresJson(const Graph& graph) {
  Json procedures = Json::array();
  for (std::size_t id = 0; id < graph.procedures.size(); ++id) {
    const Procedure& procedure = graph.procedures[id];
    Json object = {
        {"id", id}, {"name", Text(procedure.name)}, {"entries", EntriesJson(graph, procedure)}};
    AddPlace(graph, procedure.at, object);
    object["endLine"] = procedure.endLine;
    object["parent"] = IndexOrNull(procedure.parent);
    object["external"] = procedure.external;
    object["main"] = procedure.main;
    procedures.push_back(std::move(object));
  }
  return procedures;
}

Json CallsJson(const Graph& graph) {
  Json calls = Json::array();
  for (const CallSite& call : graph.calls) {
    const char* basis = BasisName(call.basis);
    Json object = {{"caller", IndexOrNull(call.caller)},
                   {"name", Text(call.name)},
                   {"kind", KindName(call.kind)},
                   {"resolution", ResolutionName(call.resolution)},
                   {"basis", basis != nullptr ? Json(basis) : Json(nullptr)},
                   {"target", IndexOrNull(call.target)},
                   {"targetAt", call.targetAt ? PlaceJson(graph, *call.targetAt) : Json(nullptr)}};
    AddPlace(graph, call.at, object);
    calls.push_back(std::move(object));
  }
  return calls;
}

Json IncludesJson(const Graph& graph) {
  Json includes = Json::array();
  for (const Include& include : graph.includes) {
    Json object = {{"member", Text(include.member)}, {"kind", IncludeKindName(include.kind)}};
    AddPlace(graph, include.at, object);
    object["found"] = include.file ? Text(graph.files[*include.file].path) : Json(nullptr);
    includes.push_back(std::move(object));
  }
  return includes;
}

Json FindingsJson(const Graph& graph) {
  Json findings = Json::array();
  for (const Finding& finding : graph.findings) {
    Json object = {{"rule", finding.rule}, {"level", LevelName(finding.level)}};
    AddPlace(graph, finding.at, object);
    object["message"] = Text(finding.message);
    object["subject"] = Text(finding.subject);
    findings.push_back(std::move(object));
  }
  return findings;
}

}  // namespace

void WriteJson(const Graph& graph, std::ostream& out) {
  const Json json = {
      {"files", FilesJson(graph)},       {"procedures", ProceduresJson(graph)},
      {"calls", CallsJson(graph)},       {"includes", IncludesJson(graph)},
      {"findings", FindingsJson(graph)},
  };
  out << json.dump(2) << '\n';
}

}  // namespace karvo::scan
