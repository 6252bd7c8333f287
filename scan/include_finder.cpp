#include "scan/include_finder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace karvo::scan {

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

/// The directory part of a / separated path: empty for a bare name.
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string JoinPath(const std::string& directory, const std::string& relative) {
  if (directory.empty()) return relative;
  if (directory.back() == '/') return directory + relative;
  return directory + "/" + relative;
}

IncludeFinder::IncludeFinder(std::vector<std::string> directories,
                             std::vector<std::string> extensions)
    : directories_(std::move(directories)), extensions_(std::move(extensions)) {}

std::optional<std::string> IncludeFinder::Find(const std::string& member,
                                               const std::string& includingFile) {
  if (member.empty()) return std::nullopt;
  if (auto found = FindIn(DirectoryOf(includingFile), member)) return found;
  for (const std::string& directory : directories_) {
    if (auto found = FindIn(directory, member)) return found;
  }
  return std::nullopt;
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
  const std::vector<std::string>& listing = Listing(searched);
  std::vector<std::string> candidates = {name};
  for (const std::string& extension : extensions_) {
    candidates.push_back(name);
    candidates.back().append(".").append(extension);
  }
  for (const std::string& candidate : candidates) {
    if (std::binary_search(listing.begin(), listing.end(), candidate)) {
      return JoinPath(searched, candidate);
    }
    const auto differing = std::find_if(listing.begin(), listing.end(), [&](const std::string& n) {
      return SameIgnoringCase(n, candidate);
    });
    if (differing != listing.end()) return JoinPath(searched, *differing);
  }
  return std::nullopt;
}

const std::vector<std::string>& IncludeFinder::Listing(const std::string& directory) {
  const auto cached = listings_.find(directory);
  if (cached != listings_.end()) return cached->second;
  std::vector<std::string> names;
  std::error_code error;
  std::filesystem::directory_iterator it(directory.empty() ? "." : directory, error);
  for (const std::filesystem::directory_iterator end; !error && it != end; it.increment(error)) {
    std::error_code typeError;
    if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return listings_.emplace(directory, std::move(names)).first->second;
}

}  // namespace karvo::scan
