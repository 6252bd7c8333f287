/*
 * Turns the findings of the workspace's graph into the diagnostics an editor shows. Publish cuts
 * the findings into one run per file, hashes each run and compares the hash with that of the
 * previous Publish, so it can tell what changed without keeping the old findings. Send builds the
 * list for one file and hands it to the outbox. The hashes and the set of sent paths carry over
 * between calls, and are replaced only once the comparisons are done.
 */
#include "lsp/diagnostics.h"

#include <algorithm>
#include <functional>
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
    // The previous print enters through both shifts, so the order of the findings counts as well
    // as their content.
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

/// What the publisher knows a file by.
std::size_t PathHash(std::string_view path) { return std::hash<std::string_view>{}(path); }

/// How long the finding's subject is where it stands, 0 where it does not.
std::size_t SubjectLength(Workspace& workspace, const scan::Finding& finding) {
  const std::string_view line = workspace.Line(finding.at.file, finding.at.line);
  // Columns count from 1. Column 0 would wrap round in the subtraction below and make substr
  // throw; a column past the end has no text to compare, so on a line of 4 characters column 5
  // gives 0.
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
    // The search starts at first, which is of its own file, so last lies at least one further and
    // the loop moves on. Findings of files 0, 0 and 2 give two runs, and file 1 gets no entry.
    const scan::Finding* last = std::find_if(
        first, end, [file](const scan::Finding& finding) { return finding.at.file != file; });
    files.push_back({&graph.files[file].path, first, last});
    first = last;
  }
  return files;
}

void DiagnosticsPublisher::Publish() {
  if (publishedVersion_ == workspace_.Version() && touched_.empty()) return;
  const std::vector<FileFindings> current = CurrentFindings();
  std::vector<Published> published;
  published.reserve(current.size());
  std::set<std::string> sent;
  for (const FileFindings& file : current) {
    const std::string& path = *file.path;
    const std::size_t pathHash = PathHash(path);
    const std::size_t print = Fingerprint(file.begin, file.end);
    const Published* known = Find(published_, pathHash);
    // No entry means the file had no findings last time; before the baseline that does not count
    // as a change.
    const bool changed = known == nullptr ? baselined_ : known->print != print;
    const bool send = touched_.count(path) != 0 || (baselined_ && changed);
    if (send) Send(path, file.begin, file.end);
    // A path sent earlier stays in the set while its file has findings, so that their end can
    // still be told with an empty list.
    if (send || sent_.count(path) != 0) sent.insert(path);
    published.push_back({pathHash, print});
  }
  // Find searches by halves, so the entries must stand in hash order, not in the path order they
  // were made in.
  std::sort(published.begin(), published.end(),
            [](const Published& a, const Published& b) { return a.pathHash < b.pathHash; });
  // A file whose findings were sent and that has none now.
  for (const std::string& path : sent_) {
    if (sent.count(path) == 0) Send(path, nullptr, nullptr);
  }
  for (const std::string& path : touched_) {
    const std::size_t pathHash = PathHash(path);
    if (Find(published, pathHash) == nullptr && Find(published_, pathHash) == nullptr) {
      Send(path, nullptr, nullptr);
    }
  }
  published_ = std::move(published);
  sent_ = std::move(sent);
  publishedVersion_ = workspace_.Version();
  touched_.clear();
  // The findings of the whole workspace are now those that later changes
  // are told against.
  if (workspace_.Indexed()) baselined_ = true;
}

const DiagnosticsPublisher::Published* DiagnosticsPublisher::Find(
    const std::vector<Published>& published, std::size_t pathHash) {
  // The search stops at the first hash not below the one sought: among 3, 7 and 9, a search for 5
  // stops at 7, hence the check for equality.
  const auto found =
      std::lower_bound(published.begin(), published.end(), pathHash,
                       [](const Published& p, std::size_t hash) { return p.pathHash < hash; });
  return found != published.end() && found->pathHash == pathHash ? &*found : nullptr;
}

void DiagnosticsPublisher::Send(const std::string& path, const scan::Finding* begin,
                                const scan::Finding* end) {
  // A default json is null, so the array is made explicitly: an empty run must go out as an empty
  // list.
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
