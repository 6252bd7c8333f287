#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "lsp/outbox.h"
#include "lsp/workspace.h"
#include "scan/graph.h"

namespace karvo::lsp {

/// Publishes karvo-scan's findings as the diagnostics of each file of the
/// workspace (textDocument/publishDiagnostics): the rule id as code, a
/// warning as Warning and a note as Information, source "karvo-scan",
/// the range the finding's subject (the called or declared name, or the
/// member) where it stands at the finding's place, else the place alone.
///
/// Only what changed is sent: a file whose findings differ from those
/// last sent for it (an edit elsewhere may call an unused procedure or
/// break a cycle), a document touched (opened, changed, saved), and, with
/// an empty list, a file whose findings are gone or that the workspace no
/// longer holds.
class DiagnosticsPublisher {
 public:
  DiagnosticsPublisher(Workspace& workspace, Outbox& outbox)
      : workspace_(workspace), outbox_(outbox) {}

  /// The document's diagnostics are sent at the next Publish, whatever
  /// they are.
  void Touch(const std::string& path) { touched_.insert(path); }

  /// Sends what changed since the last time. The graph is read only when
  /// the workspace has changed since, or a document was touched.
  void Publish();

 private:
  using FindingsByPath = std::map<std::string, std::vector<const scan::Finding*>>;

  FindingsByPath CurrentFindings();
  void Send(const std::string& path, const std::vector<const scan::Finding*>& findings);

  Workspace& workspace_;
  Outbox& outbox_;
  std::set<std::string> touched_;
  /// What identifies the findings last sent for each file that had any.
  std::map<std::string, std::size_t> published_;
  std::optional<std::uint64_t> publishedVersion_;
};

/// The source of every diagnostic.
extern const char* const kDiagnosticSource;

}  // namespace karvo::lsp
