#include "lsp/diagnostics.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "lsp/code_places.h"
#include "lsp/uri.h"
#include "scan/path_walk.h"
#include "scan/rules.h"

namespace karvo::lsp {

const char* const kDiagnosticSource = "karvo-scan";

namespace {

using nlohmann::json;

/// The protocol's DiagnosticSeverity.
constexpr int kWarningSeverity = 2;
constexpr int kInformationSeverity = 3;

/// What identifies the findings of one file as they are published: all
/// but the index of the file, which moves as files come and go.
std::size_t Fingerprint(const scan::Finding* begin, const scan::Finding* end) {
  std::size_t print = static_cast<std::size_t>(end - begin);
  const auto mix = [&print](std::size_t value) {
    print ^= value + 0x9E3779B97F4A7C15ULL + (print << 6) + (print >> 2);
  };
  for (const scan::Finding* finding = begin; finding != end; ++finding) {
    mix(static_cast<std::size_t>(finding->rule));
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
          {"code", std::string(scan::RuleOf(finding.rule).id)},
          {"source", kDiagnosticSource},
          {"message", finding.message}};
}

}  // namespace

std::vector<DiagnosticsPublisher::FileFindings> DiagnosticsPublisher::CurrentFindings() {
  const scan::Graph& graph = workspace_.Graph();
  std::vector<FileFindings> files;
  const scan::Finding* const end = graph.findings.data() + graph.findings.size();
  for (const scan::Finding* first = graph.findings.data(); first != end;) {
    const std::uint32_t file = first->at.file;
    const scan::Finding* last = std::find_if(
        first, end, [file](const scan::Finding& finding) { return finding.at.file != file; });
    files.push_back({&graph.files[file].path, first, last});
    first = last;
  }
  return files;
}

void DiagnosticsPublisher::Publish() {
  if (publishedVersion_ == workspace_.Version() && touched_.empty()) return;
  // What is published now is taken out of what was, entry by entry, so that
  // no path is held twice: what stays behind are the files that had
  // findings and have none now.
  std::map<std::string, Published> published;
  for (const FileFindings& file : CurrentFindings()) {
    const std::string& path = *file.path;
    const std::size_t print = Fingerprint(file.begin, file.end);
    auto known = published_.extract(path);
    const bool changed = known.empty() ? baselined_ : known.mapped().print != print;
    const bool send = touched_.count(path) != 0 || (baselined_ && changed);
    if (send) Send(path, file.begin, file.end);
    const bool sent = send || (!known.empty() && known.mapped().sent);
    if (known.empty()) {
      published.emplace_hint(published.end(), path, Published{print, sent});
    } else {
      known.mapped() = Published{print, sent};
      published.insert(published.end(), std::move(known));
    }
  }
  for (const auto& [path, known] : published_) {
    if (known.sent) Send(path, nullptr, nullptr);
  }
  for (const std::string& path : touched_) {
    if (published.count(path) == 0 && published_.count(path) == 0) Send(path, nullptr, nullptr);
  }
  published_ = std::move(published);
  publishedVersion_ = workspace_.Version();
  touched_.clear();
  // The findings of the whole workspace are now those that later changes
  // are told against.
  if (workspace_.Indexed()) baselined_ = true;
}

void DiagnosticsPublisher::Send(const std::string& path, const scan::Finding* begin,
                                const scan::Finding* end) {
  json diagnostics = json::array();
  for (const scan::Finding* finding = begin; finding != end; ++finding) {
    diagnostics.push_back(DiagnosticOf(workspace_, *finding));
  }
  // One file's text at a time: those of a whole workspace would take as
  // much memory as its files.
  workspace_.ForgetTexts();
  outbox_.Notify("textDocument/publishDiagnostics",
                 {{"uri", UriOfPath(path)}, {"diagnostics", std::move(diagnostics)}});
}

}  // namespace karvo::lsp
