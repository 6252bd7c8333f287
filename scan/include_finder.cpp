#include "scan/include_finder.h"

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <string_view>
#include <system_error>
#include <utility>

#include "scan/byte_sources.h"
#include "scan/read_only_file.h"

namespace karvo::scan {

namespace {

/// The byte with an ASCII letter in lower case.
char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

/// Whether a comes before b with their ASCII letters in lower case.
bool FoldedBefore(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Folded(x) < Folded(y); });
}

/// The directory part of a / separated path: empty for a bare name.
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

/// The canonical path, or the path made normal where it has none (a part
/// of it is missing or cannot be read).
std::string FullIdentityOf(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
  return error ? path.lexically_normal().generic_string() : canonical.generic_string();
}

}  // namespace

std::string JoinPath(const std::string& directory, const std::string& relative) {
  if (directory.empty()) return relative;
  if (directory.back() == '/') return directory + relative;
  return directory + "/" + relative;
}

IncludeFinder::IncludeFinder(std::vector<std::string> directories,
                             std::vector<std::string> extensions, bool keepTexts)
    : directories_(std::move(directories)),
      extensions_(std::move(extensions)),
      keepTexts_(keepTexts) {}

std::optional<std::string> IncludeFinder::Find(const std::string& member,
                                               const std::string& includingFile) {
  if (member.empty()) return std::nullopt;
  std::pair<std::string, std::string> key(DirectoryOf(includingFile), member);
  {
    const std::lock_guard<std::mutex> lock(foundMutex_);
    const auto known = found_.find(key);
    if (known != found_.end()) return known->second;
  }
  std::optional<std::string> found = FindIn(key.first, member);
  for (auto directory = directories_.begin(); !found && directory != directories_.end();
       ++directory) {
    found = FindIn(*directory, member);
  }
  const std::lock_guard<std::mutex> lock(foundMutex_);
  return found_.emplace(std::move(key), std::move(found)).first->second;
}

std::string IncludeFinder::MemberIdentityOf(const std::string& path) {
  {
    const std::lock_guard<std::mutex> lock(foundMutex_);
    const auto known = memberIdentities_.find(path);
    if (known != memberIdentities_.end()) return known->second;
  }
  std::string identity = IdentityOf(path);
  const std::lock_guard<std::mutex> lock(foundMutex_);
  return memberIdentities_.emplace(path, std::move(identity)).first->second;
}

std::optional<std::string> IncludeFinder::FindIn(const std::string& directory,
                                                 const std::string& member) {
  // A member written with a directory ('sub/defs') is looked for in that
  // directory under the one searched (an absolute one as it stands), its
  // last part matched.
  const std::string memberDirectory = DirectoryOf(member);
  const std::string name = memberDirectory.empty() ? member : member.substr(member.rfind('/') + 1);
  std::string searched = directory;
  if (member.front() == '/') {
    searched = memberDirectory;
  } else if (!memberDirectory.empty()) {
    searched = JoinPath(directory, memberDirectory);
  }
  const Listing& listing = ListingOf(searched);
  std::vector<std::string> candidates = {name};
  for (const std::string& extension : extensions_) {
    candidates.push_back(name);
    candidates.back().append(".").append(extension);
  }
  for (const std::string& candidate : candidates) {
    if (std::binary_search(listing.names.begin(), listing.names.end(), candidate)) {
      return JoinPath(searched, candidate);
    }
    const auto differing =
        std::lower_bound(listing.byFoldedName.begin(), listing.byFoldedName.end(), candidate,
                         [&](std::uint32_t n, const std::string& name) {
                           return FoldedBefore(listing.names[n], name);
                         });
    if (differing != listing.byFoldedName.end() &&
        !FoldedBefore(candidate, listing.names[*differing])) {
      return JoinPath(searched, listing.names[*differing]);
    }
  }
  return std::nullopt;
}

std::string IncludeFinder::IdentityOf(const std::string& path) {
  namespace fs = std::filesystem;
  // The canonical path of a file that is no link is that of its directory
  // joined with its name: a system call per part of the path (five for
  // each file of a tree) is made once per directory.
  const fs::path file(path);
  const fs::path name = file.filename();
  std::error_code error;
  if (name.empty() || name == "." || name == ".." || fs::is_symlink(file, error) || error) {
    return FullIdentityOf(file);
  }
  const std::string canonicalDirectory = CanonicalDirectory(file.parent_path().string());
  if (canonicalDirectory.empty()) return FullIdentityOf(file);
  return (fs::path(canonicalDirectory) / name).generic_string();
}

std::shared_ptr<const MemberText> IncludeFinder::KeptText(const std::string& path) {
  if (!keepTexts_) return nullptr;
  {
    const std::lock_guard<std::mutex> lock(textsMutex_);
    const auto known = texts_.find(path);
    if (known != texts_.end()) return known->second;
    if (keptBytes_ >= kMostKeptBytes) return nullptr;
  }
  // Read outside the lock: two threads may read a member at once, and the
  // first to be done keeps its text.
  auto text = std::make_shared<MemberText>();
  ReadOnlyFile file(path);
  if (!file.Opened()) return nullptr;
  text->bytes.resize(kLongestKeptText + 1);
  const std::size_t count = file.Read(text->bytes.data(), text->bytes.size());
  if (file.Error() != 0 || count > kLongestKeptText) return nullptr;
  text->bytes.resize(count);
  text->bytes.shrink_to_fit();
  TextBytes surveyed(text->bytes);
  text->survey = SurveyFile(surveyed);
  const std::lock_guard<std::mutex> lock(textsMutex_);
  const auto [kept, added] = texts_.emplace(path, std::move(text));
  if (added) keptBytes_ += count;
  return kept->second;
}

std::string IncludeFinder::CanonicalDirectory(const std::string& directory) {
  {
    const std::lock_guard<std::mutex> lock(directoriesMutex_);
    const auto known = canonicalDirectories_.find(directory);
    if (known != canonicalDirectories_.end()) return known->second;
  }
  std::error_code error;
  const std::filesystem::path canonical =
      std::filesystem::canonical(directory.empty() ? "." : directory, error);
  std::string found = error ? std::string() : canonical.generic_string();
  const std::lock_guard<std::mutex> lock(directoriesMutex_);
  return canonicalDirectories_.emplace(directory, std::move(found)).first->second;
}

const IncludeFinder::Listing& IncludeFinder::ListingOf(const std::string& directory) {
  // Listed under the lock, so that each directory is listed once: a tree of
  // 100,000 files, each finding its members in the same two directories,
  // took 1.3 s with a listing per file, mostly in the system's directory reads.
  const std::lock_guard<std::mutex> lock(listingsMutex_);
  const auto cached = listings_.find(directory);
  if (cached != listings_.end()) return cached->second;
  return listings_.emplace(directory, List(directory)).first->second;
}

IncludeFinder::Listing IncludeFinder::List(const std::string& directory) {
  Listing listing;
  std::error_code error;
  std::filesystem::directory_iterator it(directory.empty() ? "." : directory, error);
  for (const std::filesystem::directory_iterator end; !error && it != end; it.increment(error)) {
    std::error_code typeError;
    if (it->is_regular_file(typeError)) listing.names.push_back(it->path().filename().string());
  }
  std::sort(listing.names.begin(), listing.names.end());
  listing.byFoldedName.resize(listing.names.size());
  std::iota(listing.byFoldedName.begin(), listing.byFoldedName.end(), std::uint32_t{0});
  std::stable_sort(listing.byFoldedName.begin(), listing.byFoldedName.end(),
                   [&](std::uint32_t a, std::uint32_t b) {
                     return FoldedBefore(listing.names[a], listing.names[b]);
                   });
  return listing;
}

}  // namespace karvo::scan
