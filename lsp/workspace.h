#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/client_session.h"
#include "scan/file_scanner.h"
#include "scan/graph.h"

namespace karvo::lsp {

/// The code the server answers about: the PL/I files under the workspace
/// folders, the texts of the documents open in the editor, and the call
/// graph of them all, open documents as they stand in the editor and the
/// other files as they are on disk. Paths have / separators.
///
/// Each file's reading is kept: the first request reads them all, side by
/// side, and the first request after a change reads again only the
/// documents changed, opened or closed since, then resolves the graph
/// again from the readings.
class Workspace {
 public:
  /// Takes the folders and the position encoding from what the client said
  /// at initialize: its workspaceFolders, else its rootUri.
  void Start(const ClientSession& session);

  /// The folders of the workspace, in the client's order.
  const std::vector<std::string>& Folders() const { return folders_; }
  PositionEncoding Encoding() const { return encoding_; }

  /// A document opened in the editor, with its text; opened again, its
  /// text replaces the first.
  void Open(const std::string& path, std::string text);
  /// The text of an open document; null for one not open.
  const std::string* OpenText(const std::string& path) const;
  /// The text of an open document, to be changed: the graph is made again
  /// after it. Null for one not open.
  std::string* EditText(const std::string& path);
  /// A document no longer open: from now on read from disk.
  void Close(const std::string& path);

  /// The call graph of the workspace as it stands.
  const scan::Graph& Graph();
  /// The index in the graph's files of the file of that path; none for a
  /// file the graph does not hold.
  std::optional<std::uint32_t> FileIndex(const std::string& path);
  /// The text of a line of a file of the graph, counted from 1, without its
  /// line end: of the open document, else as the file was on disk when the
  /// graph was made (empty where it cannot be read).
  std::string_view Line(std::uint32_t file, std::uint32_t line);

 private:
  /// The document is to be read again before the graph is made.
  void MarkChanged(const std::string& path);
  /// Every file read, side by side: those of the folders whose extension
  /// is a PL/I one, and the open documents. At the first request after Start.
  void ReadAll();
  /// The documents marked changed read again; a closed one that the
  /// folders do not hold is dropped.
  void ReadChanged();
  scan::FileScan Read(const std::string& path);
  void MakeGraph();

  std::vector<std::string> folders_;
  PositionEncoding encoding_ = PositionEncoding::kUtf16;
  scan::ScanSettings settings_;
  unsigned threads_ = 1;
  std::map<std::string, std::string, std::less<>> open_;
  /// Each file's reading, by path; empty until the first request.
  std::map<std::string, scan::FileScan> readings_;
  bool allRead_ = false;
  /// The files of the folders as they were listed by ReadAll.
  std::set<std::string> folderFiles_;
  std::set<std::string> changed_;
  /// Finds the members the files on disk include, each directory listed once.
  std::unique_ptr<scan::IncludeFinder> finder_;
  std::optional<scan::Graph> graph_;
  std::map<std::string, std::uint32_t, std::less<>> fileIndex_;
  /// The texts of files not open, as read for Line.
  std::map<std::uint32_t, std::string> diskTexts_;
};

}  // namespace karvo::lsp
