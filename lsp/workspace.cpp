#include "lsp/workspace.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <utility>

#include "lsp/text_position.h"
#include "lsp/uri.h"
#include "scan/parallel.h"
#include "scan/path_walk.h"
#include "scan/resolver.h"
#include "scan/scan_run.h"

namespace karvo::lsp {

namespace {

using nlohmann::json;

/// The path of a folder's URI, without a trailing /, so that the paths
/// found under it are the folder's joined with one /.
std::optional<std::string> FolderPath(const json& uri) {
  if (!uri.is_string()) return std::nullopt;
  std::optional<std::string> path = PathOfUri(uri.get<std::string>());
  while (path && path->size() > 1 && path->back() == '/') path->pop_back();
  return path;
}

std::vector<std::string> FoldersOf(const json& params) {
  std::vector<std::string> folders;
  const auto folderList = params.find("workspaceFolders");
  if (folderList != params.end() && folderList->is_array()) {
    for (const json& folder : *folderList) {
      if (!folder.is_object() || !folder.contains("uri")) continue;
      if (std::optional<std::string> path = FolderPath(folder["uri"])) folders.push_back(*path);
    }
    return folders;
  }
  const auto root = params.find("rootUri");
  if (root == params.end()) return folders;
  if (std::optional<std::string> path = FolderPath(*root)) folders.push_back(*path);
  return folders;
}

std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

void Workspace::Start(const ClientSession& session) {
  encoding_ = session.positionEncoding;
  folders_ = session.initializeParams.is_object() ? FoldersOf(session.initializeParams)
                                                  : std::vector<std::string>{};
  threads_ = std::max(1U, std::thread::hardware_concurrency());
  WantIndex();
}

const std::string* Workspace::FolderOf(const std::string& path) const {
  for (const std::string& folder : folders_) {
    const bool under = path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                       (folder.back() == '/' || path[folder.size()] == '/');
    if (under) return &folder;
  }
  return nullptr;
}

void Workspace::Configure(WorkspaceSettings settings) {
  settings_ = std::move(settings);
  WantIndex();
}

void Workspace::WantIndex() {
  indexWanted_ = true;
  graph_.reset();
  ++version_;
}

bool Workspace::Indexed() const { return !indexWanted_ && !indexing_.valid(); }

void Workspace::StartIndex() {
  indexWanted_ = false;
  readings_.clear();
  changed_.clear();
  for (const auto& document : open_) changed_.insert(document.first);
  answeredBeforeIndex_ = false;
  scanSettings_ = settings_.scan;
  if (!folders_.empty()) {
    for (std::string& directory : scanSettings_.includeDirectories) {
      if (!std::filesystem::path(directory).is_absolute()) {
        directory = scan::JoinPath(folders_.front(), directory);
      }
    }
  }
  MakeFinder();
  std::promise<std::size_t> listed;
  listed_ = listed.get_future().share();
  indexing_ = std::async(std::launch::async, ReadFolders, folders_, settings_.extensions,
                         scanSettings_, finder_, threads_, std::move(listed));
}

Workspace::Index Workspace::ReadFolders(const std::vector<std::string>& folders,
                                        const std::vector<std::string>& extensions,
                                        const scan::ScanSettings& settings,
                                        std::shared_ptr<scan::IncludeFinder> finder,
                                        unsigned threads, std::promise<std::size_t> listed) {
  Index index;
  // Each path is moved into its file's scan, which holds it.
  std::vector<std::string> files = folders.empty()
                                       ? std::vector<std::string>{}
                                       : scan::WalkPaths(folders, extensions, threads).files;
  listed.set_value(files.size());
  // Each file is read into a block of its own, in its place in the list:
  // readings made in a list and moved over took that list's 24 MB beside
  // them.
  std::vector<std::unique_ptr<Reading>> readings(files.size());
  scan::ReadInStretches(
      files.size(), threads,
      [&](std::size_t file, const std::shared_ptr<scan::PackedStore>& store) {
        readings[file] = std::make_unique<Reading>(
            Reading{scan::ScanFile(std::move(files[file]), settings, *finder, store), true});
      });
  index.readings = Readings(std::move(readings));
  return index;
}

void Workspace::TakeIndexWhenReady() {
  // Started at the first request rather than at initialize, so that the
  // settings given with initialize are read once.
  if (indexWanted_) StartIndex();
  if (!indexing_.valid()) return;
  if (answeredBeforeIndex_) {
    if (indexing_.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) return;
  } else if (listed_.get() <= kFilesWaitedFor) {
    indexing_.wait();
  } else if (indexing_.wait_for(kIndexPatience) != std::future_status::ready) {
    answeredBeforeIndex_ = true;
    return;
  }
  Index index = indexing_.get();
  // An open document is read from its text, and one closed since the index
  // began is read again from disk: their readings are kept over the index's.
  readings_.ForEach(
      [&](Reading& reading) { index.readings.Get(reading.Path()).scan = std::move(reading.scan); });
  readings_ = std::move(index.readings);
  // The listings of the folders' directories, made to find the members of
  // every file, are let go: a file read again lists only its own.
  finder_.reset();
}

void Workspace::Open(const std::string& path, std::string text) {
  open_[path] = std::move(text);
  MarkChanged(path);
}

const std::string* Workspace::OpenText(const std::string& path) const {
  const auto found = open_.find(path);
  return found == open_.end() ? nullptr : &found->second;
}

std::string* Workspace::EditText(const std::string& path) {
  const auto found = open_.find(path);
  if (found == open_.end()) return nullptr;
  MarkChanged(path);
  return &found->second;
}

void Workspace::Close(const std::string& path) {
  if (open_.erase(path) != 0) MarkChanged(path);
}

void Workspace::DiskFileChanged(const std::string& path, DiskChange change) {
  if (!Indexed()) {
    // The index may have listed the folders before the file came or went:
    // it is made again. A file changed is read again once it is taken.
    if (change == DiskChange::kChanged) {
      MarkChanged(path);
    } else if (FolderOf(path) != nullptr) {
      WantIndex();
    }
    return;
  }
  switch (change) {
    case DiskChange::kCreated:
      if (FolderOf(path) == nullptr || !scan::WantedExtension(path, settings_.extensions)) return;
      readings_.Get(path).listed = true;
      break;
    case DiskChange::kChanged:
      if (readings_.Find(path) == nullptr) return;
      break;
    case DiskChange::kDeleted: {
      Reading* reading = readings_.Find(path);
      if (reading == nullptr || !reading->listed) return;
      reading->listed = false;
      break;
    }
  }
  // A member may have come or gone: directories are listed again.
  if (change != DiskChange::kChanged) MakeFinder();
  if (OpenText(path) == nullptr) MarkChanged(path);
}

void Workspace::MarkChanged(const std::string& path) {
  changed_.insert(path);
  graph_.reset();
  ++version_;
}

scan::FileScan Workspace::Read(const std::string& path) {
  const std::string* text = OpenText(path);
  return text != nullptr ? scan::ScanText(path, *text, scanSettings_, Finder())
                         : scan::ScanFile(path, scanSettings_, Finder());
}

scan::IncludeFinder& Workspace::Finder() {
  // Before the first index, as for documents opened without Start.
  if (finder_ == nullptr) MakeFinder();
  return *finder_;
}

void Workspace::MakeFinder() {
  finder_ = std::make_shared<scan::IncludeFinder>(scanSettings_.includeDirectories,
                                                  scanSettings_.includeExtensions);
}

void Workspace::ReadChanged() {
  for (const std::string& path : changed_) {
    const Reading* reading = readings_.Find(path);
    const bool listed = reading != nullptr && reading->listed;
    if (OpenText(path) != nullptr || listed) {
      readings_.Get(path).scan = Read(path);
    } else if (reading != nullptr) {
      readings_.Erase(path);
    }
  }
  changed_.clear();
}

void Workspace::MakeGraph() {
  ReadChanged();
  std::vector<const scan::FileScan*> scans;
  scans.reserve(readings_.size());
  readings_.ForEach([&](const Reading& reading) { scans.push_back(&reading.scan); });
  graph_ = scan::ResolveGraph(scans, threads_);
  scan::DropDisabled(settings_.disabledRules, graph_->findings);
  ForgetTexts();
}

const scan::Graph& Workspace::Graph() {
  // The graph is made again only where none is held, so that what a
  // request holds of it stays valid while the request is answered.
  if (!graph_) {
    TakeIndexWhenReady();
    MakeGraph();
  }
  return *graph_;
}

void Workspace::TakeIndexIfMade() {
  const bool made = answeredBeforeIndex_ && indexing_.valid() &&
                    indexing_.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
  if (!made) return;
  graph_.reset();
  ++version_;
}

std::optional<std::uint32_t> Workspace::FileIndex(const std::string& path) {
  // The graph's files are in byte order of their paths.
  const std::vector<scan::FileRecord>& files = Graph().files;
  const auto found = std::lower_bound(
      files.begin(), files.end(), path,
      [](const scan::FileRecord& file, const std::string& p) { return file.path < p; });
  if (found == files.end() || found->path != path) return std::nullopt;
  return static_cast<std::uint32_t>(found - files.begin());
}

std::optional<std::string> Workspace::MemberPath(const std::string& member,
                                                 const std::string& includingFile) {
  Graph();
  return Finder().Find(member, includingFile);
}

std::string_view Workspace::Line(std::uint32_t file, std::uint32_t line) {
  const std::string& path = Graph().files.at(file).path;
  auto lines = lines_.find(file);
  if (lines == lines_.end()) {
    const std::string* text = OpenText(path);
    if (text == nullptr) text = &diskTexts_.emplace(file, ReadText(path)).first->second;
    lines = lines_.emplace(file, TextLines(*text)).first;
  }
  return line == 0 ? std::string_view() : lines->second.Line(line - 1);
}

void Workspace::ForgetTexts() {
  lines_.clear();
  diskTexts_.clear();
}

}  // namespace karvo::lsp
