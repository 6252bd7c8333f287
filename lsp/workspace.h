#pragma once

#include <chrono>
#include <cstdint>
#include <future>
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
/// Each file's reading is kept. The files of the folders are read side by
/// side on a thread of their own from initialize on. The first request
/// waits for them when they are at most kFilesWaitedFor (read in less than
/// 0.1 s), else for kIndexPatience at most; until they are all read,
/// requests are answered from the open documents alone. The first request
/// after a change reads again only the documents changed, opened or closed
/// since, then resolves the graph again from the readings.
class Workspace {
 public:
  /// How long the first request waits for the index of a larger workspace
  /// before it is answered from the open documents alone.
  static constexpr std::chrono::milliseconds kIndexPatience{100};
  static constexpr std::size_t kFilesWaitedFor = 5000;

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

  /// The readings of the files of the folders, as the index thread makes them.
  struct Index {
    std::map<std::string, scan::FileScan> readings;
    std::set<std::string> folderFiles;
  };
  /// The files of the folders whose extension is a PL/I one read again,
  /// from disk, on the index thread; what was read is forgotten.
  void StartIndex();
  /// Runs on the index thread, with copies of the folders and settings.
  static Index ReadFolders(const std::vector<std::string>& folders,
                           const scan::ScanSettings& settings,
                           std::shared_ptr<scan::IncludeFinder> finder, unsigned threads,
                           std::promise<std::size_t> listed);
  /// Takes the index into the readings once it is made; true when it did.
  bool TakeIndexWhenReady();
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
  /// Each file's reading, by path: the open documents', and once the
  /// index is taken, those of the folders.
  std::map<std::string, scan::FileScan> readings_;
  /// The files of the folders as the index listed them.
  std::set<std::string> folderFiles_;
  std::set<std::string> changed_;
  /// Finds the members the files on disk include, each directory listed
  /// once, for the index thread and for files read again.
  std::shared_ptr<scan::IncludeFinder> finder_;
  std::future<Index> indexing_;
  /// How many files the index reads, once it has listed them.
  std::shared_future<std::size_t> listed_;
  /// A request has been answered before the index was made: later ones do
  /// not wait for it.
  bool answeredBeforeIndex_ = false;
  std::optional<scan::Graph> graph_;
  /// The texts of files not open, as read for Line.
  std::map<std::uint32_t, std::string> diskTexts_;
};

}  // namespace karvo::lsp
