#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "scan/lexer.h"

namespace karvo::scan {

/// The bytes of a member file held in memory, with their survey.
struct MemberText {
  std::string bytes;
  FileSurvey survey;
};

/// Finds the files of included members on disk, names matched with case
/// ignored. Each directory is listed once and the listing kept, for every
/// file of a scan: one finder serves the threads of a run.
class IncludeFinder {
 public:
  /// directories: where members are looked for after the including file's
  /// own directory (-I), in this order; extensions: tried after the name as
  /// it stands (--inc-ext), without the dot.
  /// With keepTexts, the finder also keeps the texts of the members read
  /// (see KeptText): for a run that reads each file once, not for a
  /// server whose files change under it.
  IncludeFinder(std::vector<std::string> directories, std::vector<std::string> extensions,
                bool keepTexts = false);

  /// The member's file, as a path to show: looked for in the directory of
  /// includingFile (a path as shown, / separated), then in each directory,
  /// under the member's name as it stands, then with each extension. In a
  /// directory, a name of the same case is taken before one that differs
  /// in case only. None when no directory holds it. Safe to call from
  /// several threads at once.
  /// The answer for a directory and a member is kept: the files of a
  /// directory read the same members again and again.
  std::optional<std::string> Find(const std::string& member, const std::string& includingFile);

  /// What tells two paths of one file apart from two files: its canonical
  /// path where there is one, else the path made normal. The canonical
  /// path of each directory is kept, so that a file costs one look at
  /// whether it is a link. Safe to call from several threads at once.
  std::string IdentityOf(const std::string& path);
  /// The same for the file of a member found, kept by its path: thousands
  /// of files read the same few members.
  std::string MemberIdentityOf(const std::string& path);

  /// The text of the member file at path, read once and kept for every
  /// place that reads it in place; none where the finder keeps no texts,
  /// the file cannot be read, or it or the texts kept so far are too large
  /// (it is then read from disk as any file). Safe to call from several
  /// threads at once.
  std::shared_ptr<const MemberText> KeptText(const std::string& path);

 private:
  /// The regular files of a directory.
  struct Listing {
    /// Their names, sorted.
    std::vector<std::string> names;
    /// The names' indexes in the order of their names in lower case, those
    /// the same but for case in the order of the names: four bytes a file,
    /// where a map of the names in lower case took some ninety.
    std::vector<std::uint32_t> byFoldedName;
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
  /// A member longer than this is read from disk wherever it is read,
  /// and so is every member once the texts kept hold this much.
  static constexpr std::size_t kLongestKeptText = std::size_t{64} * 1024;
  static constexpr std::size_t kMostKeptBytes = std::size_t{16} * 1024 * 1024;

  bool keepTexts_;
  std::mutex textsMutex_;
  std::unordered_map<std::string, std::shared_ptr<const MemberText>> texts_;
  std::size_t keptBytes_ = 0;
  std::mutex foundMutex_;
  /// By directory searched first and member: the file found, if one was.
  std::map<std::pair<std::string, std::string>, std::optional<std::string>> found_;
  /// By the path of a member found: its identity.
  std::unordered_map<std::string, std::string> memberIdentities_;
  std::mutex directoriesMutex_;
  /// By directory as asked: its canonical path, empty where it has none.
  std::unordered_map<std::string, std::string> canonicalDirectories_;
};

/// A directory joined with a relative path, with one / between them; the
/// path alone for an empty directory.
std::string JoinPath(const std::string& directory, const std::string& relative);

}  // namespace karvo::scan
