#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace karvo::scan {

/// Finds the files of included members on disk, names matched with case
/// ignored. Each directory is listed once and the listing kept, for every
/// file of a scan: one finder serves the threads of a run.
class IncludeFinder {
 public:
  /// directories: where members are looked for after the including file's
  /// own directory (-I), in this order; extensions: tried after the name as
  /// it stands (--inc-ext), without the dot.
  IncludeFinder(std::vector<std::string> directories, std::vector<std::string> extensions);

  /// The member's file, as a path to show: looked for in the directory of
  /// includingFile (a path as shown, / separated), then in each directory,
  /// under the member's name as it stands, then with each extension. In a
  /// directory, a name of the same case is taken before one that differs
  /// in case only. None when no directory holds it. Safe to call from
  /// several threads at once.
  std::optional<std::string> Find(const std::string& member, const std::string& includingFile);

  /// What tells two paths of one file apart from two files: its canonical
  /// path where there is one, else the path made normal. The canonical
  /// path of each directory is kept, so that a file costs one look at
  /// whether it is a link. Safe to call from several threads at once.
  std::string IdentityOf(const std::string& path);

 private:
  /// The regular files of a directory.
  struct Listing {
    /// Their names, sorted.
    std::vector<std::string> names;
    /// By name in lower case, the first of the names (in their order) that
    /// is the same but for case.
    std::unordered_map<std::string, std::string> byFoldedName;
  };

  std::optional<std::string> FindIn(const std::string& directory, const std::string& member);
  /// The directory's canonical path, empty where it has none.
  std::string CanonicalDirectory(const std::string& directory);
  const Listing& ListingOf(const std::string& directory);
  static Listing List(const std::string& directory);

  std::vector<std::string> directories_;
  std::vector<std::string> extensions_;
  std::mutex listingsMutex_;
  /// A map's entries stay where they are as others are added, so a
  /// listing is read outside the lock.
  std::map<std::string, Listing> listings_;
  std::mutex directoriesMutex_;
  /// By directory as asked: its canonical path, empty where it has none.
  std::unordered_map<std::string, std::string> canonicalDirectories_;
};

/// A directory joined with a relative path, with one / between them; the
/// path alone for an empty directory.
std::string JoinPath(const std::string& directory, const std::string& relative);

}  // namespace karvo::scan
