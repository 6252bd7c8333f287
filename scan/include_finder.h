#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace karvo::scan {

/// Finds the files of included members on disk, names matched with case
/// ignored. Each directory is listed once and the listing kept, so one
/// finder serves one file's scan (it is not shared between threads).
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
  /// in case only. None when no directory holds it.
  std::optional<std::string> Find(const std::string& member, const std::string& includingFile);

 private:
  std::optional<std::string> FindIn(const std::string& directory, const std::string& member);
  /// The names of the regular files in the directory, sorted.
  const std::vector<std::string>& Listing(const std::string& directory);

  std::vector<std::string> directories_;
  std::vector<std::string> extensions_;
  std::map<std::string, std::vector<std::string>> listings_;
};

/// A directory joined with a relative path, with one / between them; the
/// path alone for an empty directory.
std::string JoinPath(const std::string& directory, const std::string& relative);

}  // namespace karvo::scan
