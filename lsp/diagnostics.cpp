#include "lsp/diagnostics.h"

#include <algorithm>
#include <string_view>

#include "lsp/code_places.h"
#include "lsp/uri.h"
#include "scan/path_walk.h"

namespace karvo::lsp {

const char* const kDiagnosticSource = "karvo-scan";

namespace {

using nlohmann::json;

/// The protocol's DiagnosticSeverity.
constexpr int kWarningSeverity = 2;
constexpr int kInformationSeverity = 3;

/// Findings of one file, alike but for the index of the file, which moves
/// as files come and go.
bool SameFindings(const std::vector<scan::Finding>& a, const std::vector<scan::Finding>& b) {
  return std::equal(
      a.begin(), a.end(), b.begin(), b.end(), [](const scan::Finding& x, const scan::Finding& y) {
        return x.rule == y.rule && x.level == y.level && x.at.line == y.at.line &&
               x.at.column == y.at.column && x.message == y.message && x.subject == y.subject;
      });
}

/// How long the finding's subject is where it stands, 0 where it does not.
std::size_t SubjectLength(Workspace& workspace, const scan::Finding& finding) {
  const std::string_view line = workspace.Line(finding.at.file, finding.at.line);
  if (finding.at.column == 0 || finding.at.column > line.size()) return 0;
  const std::string_view there = line.substr(finding.at.column - 1, finding.subject.size());
  return scan::SameLetters(there, finding.subject) ? finding.subject.size() : 0;
}

json DiagnosticOf(Workspace& workspace, const scan::Finding& finding) {
  return {{"range", Places(workspace).NameRange(finding.at, SubjectLength(workspace, finding))},
          {"severity",
           finding.level == scan::Level::kWarning ? kWarningSeverity : kInformationSeverity},
          {"code", finding.rule},
          {"source", kDiagnosticSource},
          {"message", finding.message}};
}

}  // namespace

DiagnosticsPublisher::FindingsByPath DiagnosticsPublisher::CurrentFindings() {
  const scan::Graph& graph = workspace_.Graph();
  FindingsByPath findings;
  for (const scan::Finding& finding : graph.findings) {
    findings[graph.files[finding.at.file].path].push_back(finding);
  }
  return findings;
}

void DiagnosticsPublisher::Publish() {
  if (publishedVersion_ == workspace_.Version() && touched_.empty()) return;
  FindingsByPath current = CurrentFindings();
  for (const auto& [path, findings] : current) {
    const auto sent = published_.find(path);
    if (touched_.count(path) != 0 || sent == published_.end() ||
        !SameFindings(sent->second, findings)) {
      Send(path, findings);
    }
  }
  for (const auto& [path, findings] : published_) {
    if (current.count(path) == 0) Send(path, {});
  }
  for (const std::string& path : touched_) {
    if (current.count(path) == 0 && published_.count(path) == 0) Send(path, {});
  }
  published_ = std::move(current);
  publishedVersion_ = workspace_.Version();
  touched_.clear();
}

void DiagnosticsPublisher::Send(const std::string& path,
                                const std::vector<scan::Finding>& findings) {
  json diagnostics = json::array();
  for (const scan::Finding& finding : findings) {
    diagnostics.push_back(DiagnosticOf(workspace_, finding));
  }
  outbox_.Notify("textDocument/publishDiagnostics",
                 {{"uri", UriOfPath(path)}, {"diagnostics", std::move(diagnostics)}});
}

}  // namespace karvo::lsp
