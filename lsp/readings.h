#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scan/file_scan.h"

namespace karvo::lsp {

/// A file's reading, and whether it is a file of the folders as the index
/// listed them (or the watcher told of it since): the flag, not a set of
/// their paths beside the readings (9.6 MB at 100,000 files).
struct Reading {
  /// The file's path is that of its scan's first file: a scan put here
  /// must be of the reading's path, as ScanFile and ScanText of it are.
  scan::FileScan scan;
  bool listed = false;

  const std::string& Path() const { return scan.files.front().path; }
};

/// The readings of files, each found by its path, in the byte order of
/// their paths. A reading's path is held once, in its scan: a map by path
/// held it again as its key, beside the node of each reading (the index of
/// 100,000 files peaked 9.5 MiB higher). Here each reading takes a block of
/// its own and a pointer in a list ordered by path, so that adding one
/// moves pointers, not readings.
class Readings {
 public:
  Readings() = default;
  /// The readings given, in that order, which must be that of their paths,
  /// without two of one path.
  explicit Readings(std::vector<std::unique_ptr<Reading>> inOrder)
      : readings_(std::move(inOrder)) {}

  /// The reading of that path; null where there is none.
  Reading* Find(std::string_view path);
  /// The reading of that path, made where there is none: not listed, its
  /// scan not yet read but for its path.
  Reading& Get(const std::string& path);
  /// Lets go of the reading of that path, where there is one.
  void Erase(std::string_view path);
  void clear() { readings_.clear(); }

  std::size_t size() const { return readings_.size(); }
  /// Calls visit(reading) for each reading, in the order of their paths.
  template <typename Visit>
  void ForEach(const Visit& visit) const {
    for (const std::unique_ptr<Reading>& reading : readings_) visit(*reading);
  }
  template <typename Visit>
  void ForEach(const Visit& visit) {
    for (const std::unique_ptr<Reading>& reading : readings_) visit(*reading);
  }

 private:
  /// Where a reading of that path stands or would stand.
  std::vector<std::unique_ptr<Reading>>::iterator PlaceOf(std::string_view path);
  /// Whether the reading at that place is of that path.
  bool IsOf(std::vector<std::unique_ptr<Reading>>::iterator place, std::string_view path) const;

  std::vector<std::unique_ptr<Reading>> readings_;
};

}  // namespace karvo::lsp
