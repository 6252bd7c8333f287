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
#include "lsp/readings.h"
#include "lsp/text_position.h"
#include "scan/file_scanner.h"
#include "scan/graph.h"
#include "scan/scan_options.h"

namespace karvo::lsp {

/// How the workspace's files are read, as karvo-scan's options read them.
struct WorkspaceSettings {
  /// Margins, -I (a relative directory is taken below the first workspace
  /// folder) and --inc-ext.
  scan::ScanSettings scan;
  /// The extensions of the folders' files that are read (--ext).
  std::vector<std::string> extensions = scan::ScanOptions{}.extensions;
  /// The rules whose findings are left out (--disable).
  std::vector<std::string> disabledRules;
};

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
  /// The first of the folders that holds the path; null for a path outside
  /// them all.
  const std::string* FolderOf(const std::string& path) const;

  /// Reads every file again, with these settings, at the next request.
  void Configure(WorkspaceSettings settings);
  const WorkspaceSettings& Settings() const { return settings_; }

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

  /// How a file changed on disk, as the client's watcher tells it.
  enum class DiskChange { kCreated = 1, kChanged = 2, kDeleted = 3 };
  /// A file changed on disk: one of the folders with one of the
  /// extensions, created, is added; one deleted is dropped; one the
  /// workspace holds, changed, is read again. An open document is read from
  /// its text whatever its file does, and from disk once closed, if it is
  /// still there. Nothing is read before the next request.
  void DiskFileChanged(const std::string& path, DiskChange change);

  /// Counts the changes that make the graph again: Start, Configure, each
  /// document opened, changed or closed, and each file changed on disk.
  std::uint64_t Version() const { return version_; }

  /// The call graph of the workspace as it stands. It stays the same, and
  /// what is read of it valid, until the workspace changes or
  /// TakeIndexIfMade finds the index made.
  const scan::Graph& Graph();
  /// Once the index is made after requests were answered without it: the
  /// graph is made again, from every file, at the next request. Called
  /// between the requests, never while one is answered.
  void TakeIndexIfMade();
  /// Every file of the folders has been read: the graph is the whole
  /// workspace's.
  bool Indexed() const;
  /// The index in the graph's files of the file of that path; none for a
  /// file the graph does not hold.
  std::optional<std::uint32_t> FileIndex(const std::string& path);
  /// The file of an included member, found as karvo-scan finds it from the
  /// including file (its directory, then the include directories, with
  /// the include extensions); none where it is not found.
  std::optional<std::string> MemberPath(const std::string& member,
                                        const std::string& includingFile);
  /// The text of a line of a file of the graph, counted from 1, without its
  /// line end: of the open document, else as the file was on disk when the
  /// graph was made (empty where it cannot be read).
  std::string_view Line(std::uint32_t file, std::uint32_t line);
  /// Lets go of the texts Line read from disk and of the lines found: kept,
  /// those of a whole workspace take as much memory as its files. The
  /// lines Line gave before are then no longer valid.
  void ForgetTexts();

 private:
  /// The document is to be read again before the graph is made.
  void MarkChanged(const std::string& path);

  /// The readings of the files of the folders, as the index thread makes them.
  struct Index {
    Readings readings;
  };
  /// Every file is to be read again, from the next request on.
  void WantIndex();
  /// The files of the folders with the settings' extensions read again,
  /// from disk, on the index thread; what was read is forgotten.
  void StartIndex();
  /// Runs on the index thread, with copies of the folders and settings.
  static Index ReadFolders(const std::vector<std::string>& folders,
                           const std::vector<std::string>& extensions,
                           const scan::ScanSettings& settings,
                           std::shared_ptr<scan::IncludeFinder> finder, unsigned threads,
                           std::promise<std::size_t> listed);
  /// Takes the index into the readings once it is made, waiting for it
  /// as the first request does.
  void TakeIndexWhenReady();
  /// The documents marked changed read again; a closed one that the
  /// folders do not hold is dropped.
  void ReadChanged();
  scan::FileScan Read(const std::string& path);
  /// A finder of members with no directory listed yet.
  void MakeFinder();
  /// The finder of members, made where none is yet.
  scan::IncludeFinder& Finder();
  void MakeGraph();

  std::vector<std::string> folders_;
  std::uint64_t version_ = 0;
  PositionEncoding encoding_ = PositionEncoding::kUtf16;
  WorkspaceSettings settings_;
  /// The settings' scan settings as the files are read: include
  /// directories below the first folder.
  scan::ScanSettings scanSettings_;
  unsigned threads_ = 1;
  std::map<std::string, std::string, std::less<>> open_;
  /// Each file's reading, by path: the open documents', and once the
  /// index is taken, those of the folders. A file of the folders the
  /// watcher told of is listed here before it is read.
  Readings readings_;
  std::set<std::string> changed_;
  /// Finds the members the files on disk include, each directory listed
  /// once, for the index thread and for files read again; let go once the
  /// index is taken (the listings of 100,000 files took 2 MiB at the peak
  /// of the graph made next), and made again as a file is read.
  std::shared_ptr<scan::IncludeFinder> finder_;
  /// Start or Configure asked for the files to be read again.
  bool indexWanted_ = false;
  std::future<Index> indexing_;
  /// How many files the index reads, once it has listed them.
  std::shared_future<std::size_t> listed_;
  /// A request has been answered before the index was made: later ones do
  /// not wait for it.
  bool answeredBeforeIndex_ = false;
  std::optional<scan::Graph> graph_;
  /// The texts of files not open, as read for Line.
  std::map<std::uint32_t, std::string> diskTexts_;
  /// By file of the graph, where the lines of its text begin, found once
  /// for the places of all its calls and findings.
  std::map<std::uint32_t, TextLines> lines_;
};

}  // namespace karvo::lsp
