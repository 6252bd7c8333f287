#pragma once

#include <cstdint>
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
/// What is sent: a document touched (opened, changed, saved), whatever its
/// findings; once the whole workspace has been read, every other file
/// whose findings a change altered (an edit elsewhere may call an unused
/// procedure or break a cycle); and, with an empty list, a file whose
/// findings were sent and are gone, or that the workspace no longer holds.
/// The findings of files no change touched are not sent: the notes of a
/// code base of 100,000 files would flood the editor, and took 2.7 s to send.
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
  /// The findings of one file of the graph: a run of the graph's findings,
  /// which stand in file order.
  struct FileFindings {
    const std::string* path = nullptr;
    const scan::Finding* begin = nullptr;
    const scan::Finding* end = nullptr;
  };

  /// Each file that has findings, with them, in the order of the graph's
  /// files, that of their paths: runs of the graph's own findings, where a
  /// list of them with a copy of its path for each file, made at every
  /// Publish, took the peak over 100,000 files 7 MiB higher.
  std::vector<FileFindings> CurrentFindings();
  void Send(const std::string& path, const scan::Finding* begin, const scan::Finding* end);

  Workspace& workspace_;
  Outbox& outbox_;
  std::set<std::string> touched_;
  /// The findings of a file as they stood at the last Publish: the hash of
  /// its path, and what identifies them.
  struct Published {
    std::size_t pathHash = 0;
    std::size_t print = 0;
  };
  /// Of each file that had findings, by the hash of its path: 16 bytes a
  /// file, where a map by path took 112 (10 MB over 100,000 files). Two
  /// paths of one hash would at most send a file's findings again.
  std::vector<Published> published_;
  /// The files whose findings, at the last Publish, are those the client
  /// was last sent (a few: those touched, and those changed since).
  std::set<std::string> sent_;

  /// What was published of the file of that path hash; null for none.
  static const Published* Find(const std::vector<Published>& published, std::size_t pathHash);
  /// The whole workspace was read at a Publish: from the next one on,
  /// every file whose findings change is sent.
  bool baselined_ = false;
  std::optional<std::uint64_t> publishedVersion_;
};

/// The source of every diagnostic.
extern const char* const kDiagnosticSource;

}  // namespace karvo::lsp
