#include "lsp/workspace.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <thread>
#include <utility>

#include "lsp/text_position.h"
#include "lsp/uri.h"
#include "scan/parallel.h"
#include "scan/path_walk.h"
#include "scan/resolver.h"
#include "scan/scan_options.h"
#include "scan/text_scan.h"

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
  allRead_ = false;
  graph_.reset();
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

void Workspace::MarkChanged(const std::string& path) {
  changed_.insert(path);
  graph_.reset();
}

scan::FileScan Workspace::Read(const std::string& path) {
  const std::string* text = OpenText(path);
  return text != nullptr ? scan::ScanText(path, *text, settings_)
                         : scan::ScanFile(path, settings_, *finder_);
}

void Workspace::ReadAll() {
  finder_ = std::make_unique<scan::IncludeFinder>(settings_.includeDirectories,
                                                  settings_.includeExtensions);
  folderFiles_.clear();
  if (!folders_.empty()) {
    for (std::string& path : scan::WalkPaths(folders_, scan::ScanOptions{}.extensions).files) {
      folderFiles_.insert(std::move(path));
    }
  }
  std::set<std::string> paths = folderFiles_;
  for (const auto& document : open_) paths.insert(document.first);
  const std::vector<std::string> files(paths.begin(), paths.end());
  std::vector<scan::FileScan> scans(files.size());
  scan::ForEachIndex(files.size(), threads_,
                     [&](std::size_t file) { scans[file] = Read(files[file]); });
  readings_.clear();
  for (std::size_t file = 0; file < files.size(); ++file) {
    readings_.emplace_hint(readings_.end(), files[file], std::move(scans[file]));
  }
  changed_.clear();
  allRead_ = true;
}

void Workspace::ReadChanged() {
  for (const std::string& path : changed_) {
    if (OpenText(path) != nullptr || folderFiles_.count(path) != 0) {
      readings_.insert_or_assign(path, Read(path));
    } else {
      readings_.erase(path);
    }
  }
  changed_.clear();
}

void Workspace::MakeGraph() {
  if (allRead_) {
    ReadChanged();
  } else {
    ReadAll();
  }
  // Resolving takes the readings apart: it is given copies.
  std::vector<scan::FileScan> scans;
  scans.reserve(readings_.size());
  for (const auto& reading : readings_) scans.push_back(reading.second);
  graph_ = scan::ResolveGraph(std::move(scans), threads_);
  fileIndex_.clear();
  diskTexts_.clear();
  for (std::uint32_t file = 0; file < graph_->files.size(); ++file) {
    fileIndex_.emplace(graph_->files[file].path, file);
  }
}

const scan::Graph& Workspace::Graph() {
  if (!graph_) MakeGraph();
  return *graph_;
}

std::optional<std::uint32_t> Workspace::FileIndex(const std::string& path) {
  Graph();
  const auto found = fileIndex_.find(path);
  if (found == fileIndex_.end()) return std::nullopt;
  return found->second;
}

std::string_view Workspace::Line(std::uint32_t file, std::uint32_t line) {
  const std::string& path = Graph().files.at(file).path;
  const std::string* text = OpenText(path);
  if (text == nullptr) {
    auto read = diskTexts_.find(file);
    if (read == diskTexts_.end()) read = diskTexts_.emplace(file, ReadText(path)).first;
    text = &read->second;
  }
  return line == 0 ? std::string_view() : LineOf(*text, line - 1);
}

}  // namespace karvo::lsp
