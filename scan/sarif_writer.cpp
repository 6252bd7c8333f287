#include "scan/sarif_writer.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "scan/json_pieces.h"
#include "scan/rules.h"
#include "view/utf8.h"

namespace karvo::scan {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kSchema = "https://json.schemastore.org/sarif-2.1.0.json";
constexpr const char* kFingerprintKey = "karvoFinding/v1";

Json Text(std::string_view text) { return {{"text", view::ValidUtf8(text)}}; }

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

std::string PercentEncoded(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char byte : path) {
    const auto c = static_cast<unsigned char>(byte);
    if (Unreserved(c) || c == '/') {
      encoded += byte;
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 0xF];
    }
  }
  return encoded;
}

bool DrivePath(std::string_view path) {
  const auto letter = static_cast<unsigned char>(path.empty() ? 0 : path[0]);
  const bool isLetter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
  return path.size() >= 3 && isLetter && path[1] == ':' && path[2] == '/';
}

// FNV-1a over the bytes, 64 bits: the same on every platform and build.
std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t hash) {
  for (const char byte : bytes) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 0x100000001B3ULL;
  }
  return hash;
}

std::string Hex(std::uint64_t value) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text(16, '0');
  for (std::size_t i = text.size(); i-- > 0; value >>= 4) text[i] = kHex[value & 0xF];
  return text;
}

std::string Identity(std::string_view rule, std::string_view path, std::string_view subject) {
  // Each part ends with a NUL, so that ("ab", "c") and ("a", "bc") differ.
  std::uint64_t hash = 0xCBF29CE484222325ULL;
  for (const std::string_view part : {rule, path, subject}) {
    hash = Fnv1a(part, hash);
    hash = Fnv1a(std::string_view("\0", 1), hash);
  }
  return Hex(hash);
}

Json RulesJson() {
  Json rules = Json::array();
  for (const Rule& rule : AllRules()) {
    rules.push_back({{"id", std::string(rule.id)},
                     {"shortDescription", Text(rule.shortDescription)},
                     {"fullDescription", Text(rule.fullDescription)},
                     {"help", Text(rule.help)},
                     {"defaultConfiguration", {{"level", LevelName(rule.level)}}}});
  }
  return rules;
}

Json LocationJson(const Graph& graph, const Location& at, const Utf16Columns& columns) {
  const auto column = columns.find(at);
  return {{"physicalLocation",
           {{"artifactLocation", {{"uri", ArtifactUri(graph.files[at.file].path)}}},
            {"region",
             {{"startLine", at.line},
              {"startColumn", column != columns.end() ? column->second : at.column}}}}}};
}

/// The results, written one at a time inside depth containers.
void WriteResults(const Graph& graph, const Utf16Columns& columns, int depth, std::ostream& out) {
  std::map<std::string, std::uint32_t> seen;  // identity: findings that share it so far
  const auto result = [&](std::size_t i) {
    const Finding& finding = graph.findings[i];
    const std::string_view rule = RuleOf(finding.rule).id;
    const std::string identity = Identity(rule, graph.files[finding.at.file].path, finding.subject);
    const std::uint32_t occurrence = ++seen[identity];
    Json object = {{"ruleId", std::string(rule)}};
    object["ruleIndex"] = static_cast<int>(finding.rule);
    object["level"] = LevelName(finding.level);
    object["message"] = Text(finding.message);
    object["locations"] = Json::array({LocationJson(graph, finding.at, columns)});
    object["partialFingerprints"] = {
        {kFingerprintKey, identity + ':' + std::to_string(occurrence)}};
    return object;
  };
  WriteJsonArray(graph.findings.size(), result, depth, out);
}

}  // namespace

std::string ArtifactUri(std::string_view path) {
  if (path.substr(0, 2) == "//") return "file:" + PercentEncoded(path);
  if (path.substr(0, 1) == "/") return "file://" + PercentEncoded(path);
  if (DrivePath(path))
    return "file:///" + std::string(path.substr(0, 2)) + PercentEncoded(path.substr(2));
  return PercentEncoded(path);
}

void WriteSarif(const Graph& graph, const Utf16Columns& columns, std::ostream& out) {
  // The log is written with a mark for its results, which are written in
  // its place one at a time: made as one value, the results of a 70 MB file
  // took the run's peak to 217 MB; so, 69 MB. The rest of the log is the
  // program's own text, which holds no control character, so the mark
  // stands nowhere else.
  const Json mark = "\u0001results";
  const Json driver = {{"name", "karvo-scan"}, {"version", KARVO_VERSION}, {"rules", RulesJson()}};
  const Json log = {
      {"$schema", kSchema},
      {"version", "2.1.0"},
      {"runs", Json::array({{{"tool", {{"driver", driver}}}, {"results", mark}}})},
  };
  const std::string text = log.dump(2);
  const std::string markText = mark.dump();
  const std::size_t at = text.find(markText);
  out.write(text.data(), static_cast<std::streamsize>(at));
  // Inside the log, its runs and the run.
  WriteResults(graph, columns, 3, out);
  out << text.substr(at + markText.size()) << '\n';
}

}  // namespace karvo::scan
