#include "lsp/diagnostics.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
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

/// What identifies the findings of one file as they are published: all
/// but the index of the file, which moves as files come and go.
std::size_t Fingerprint(const std::vector<const scan::Finding*>& findings) {
  std::size_t print = findings.size();
  const auto mix = [&print](std::size_t value) {
    print ^= value + 0x9E3779B97F4A7C15ULL + (print << 6) + (print >> 2);
  };
  for (const scan::Finding* finding : findings) {
    mix(std::hash<std::string>{}(finding->rule));
    mix(static_cast<std::size_t>(finding->level));
    mix(finding->at.line);
    mix(finding->at.column);
    mix(std::hash<std::string>{}(finding->message));
    mix(std::hash<std::string>{}(finding->subject));
  }
  return print;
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
    findings[graph.files[finding.at.file].path].push_back(&finding);
  }
  return findings;
}

void DiagnosticsPublisher::Publish() {
  if (publishedVersion_ == workspace_.Version() && touched_.empty()) return;
  const FindingsByPath current = CurrentFindings();
  std::map<std::string, Published> published;
  for (const auto& [path, findings] : current) {
    const std::size_t print = Fingerprint(findings);
    const auto known = published_.find(path);
    const bool changed = known == published_.end() ? baselined_ : known->second.print != print;
    const bool send = touched_.count(path) != 0 || (baselined_ && changed);
    if (send) Send(path, findings);
    const bool sent = send || (known != published_.end() && known->second.sent);
    published.emplace_hint(published.end(), path, Published{print, sent});
  }
  for (const auto& [path, known] : published_) {
    if (current.count(path) == 0 && known.sent) Send(path, {});
  }
  for (const std::string& path : touched_) {
    if (current.count(path) == 0 && published_.count(path) == 0) Send(path, {});
  }
  published_ = std::move(published);
  publishedVersion_ = workspace_.Version();
  touched_.clear();
  // The findings of the whole workspace are now those that later changes
  // are told against.
  if (workspace_.Indexed()) baselined_ = true;
}

void DiagnosticsPublisher::Send(const std::string& path,
                                const std::vector<const scan::Finding*>& findings) {
  json diagnostics = json::array();
  for (const scan::Finding* finding : findings) {
    diagnostics.push_back(DiagnosticOf(workspace_, *finding));
  }
  // One file's text at a time: those of a whole workspace would take as
  // much memory as its files.
  workspace_.ForgetTexts();
  outbox_.Notify("textDocument/publishDiagnostics",
                 {{"uri", UriOfPath(path)}, {"diagnostics", std::move(diagnostics)}});
}

}  // namespace karvo::lsp
