#include "scan/path_walk.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <utility>

#include "scan/parallel.h"

namespace karvo::scan {
namespace {

namespace fs = std::filesystem;

class DirectoryWalk {
 public:
  DirectoryWalk(const std::vector<std::string>& extensions, unsigned threads, WalkResult& result)
      : extensions_(extensions), threads_(threads), result_(result) {}

  /// Adds the wanted files under directory, whose path is shown as shown.
  /// Its subdirectories are walked once it is listed, side by side, each
  /// into a result of its own, joined in their order: one after the other,
  /// the 1,000 directories of a tree of 100,000 files took 0.07 to 0.11 s.
  void Walk(const fs::path& directory, const std::string& shown) {
    const std::string prefix = shown.back() == '/' ? shown : shown + '/';
    std::vector<std::pair<fs::path, std::string>> subdirectories;
    std::error_code error;
    fs::directory_iterator entries(directory, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
      const fs::directory_entry& entry = *entries;
      const std::string file = entry.path().filename().generic_string();
      std::string name = prefix + file;
      std::error_code typeError;
      if (!entry.is_symlink(typeError) && entry.is_directory(typeError)) {
        subdirectories.emplace_back(entry.path(), std::move(name));
      } else if (entry.is_regular_file(typeError) && WantedName(file, extensions_)) {
        result_.files.push_back(std::move(name));
      }
    }
    std::vector<WalkResult> walked(subdirectories.size());
    ForEachIndex(subdirectories.size(), threads_, [&](std::size_t i) {
      DirectoryWalk(extensions_, 1, walked[i])
          .Walk(subdirectories[i].first, subdirectories[i].second);
    });
    for (WalkResult& part : walked) {
      std::move(part.files.begin(), part.files.end(), std::back_inserter(result_.files));
      std::move(part.failures.begin(), part.failures.end(), std::back_inserter(result_.failures));
    }
    if (error) result_.failures.push_back({shown, error.message()});
  }

 private:
  const std::vector<std::string>& extensions_;
  unsigned threads_;
  WalkResult& result_;
};

}  // namespace

bool SameLetters(std::string_view a, std::string_view b) {
  const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

bool WantedName(std::string_view name, const std::vector<std::string>& extensions) {
  // As a path's extension: after the last dot, but none in ".profile".
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return false;
  const std::string_view bare = name.substr(dot + 1);
  return std::any_of(extensions.begin(), extensions.end(),
                     [&](const std::string& wanted) { return SameLetters(bare, wanted); });
}

bool WantedExtension(const fs::path& file, const std::vector<std::string>& extensions) {
  return WantedName(file.filename().string(), extensions);
}

WalkResult WalkPaths(const std::vector<std::string>& paths,
                     const std::vector<std::string>& extensions, unsigned threads) {
  WalkResult result;
  DirectoryWalk walk(extensions, threads, result);
  for (const std::string& given : paths) {
    std::error_code error;
    const fs::file_status status = fs::status(given, error);
    if (status.type() == fs::file_type::directory) {
      walk.Walk(given, fs::path(given).generic_string());
    } else if (fs::exists(status)) {
      result.files.push_back(fs::path(given).generic_string());
    } else {
      if (!error) error = std::make_error_code(std::errc::no_such_file_or_directory);
      result.failures.push_back({given, error.message()});
    }
  }
  std::sort(result.files.begin(), result.files.end());
  result.files.erase(std::unique(result.files.begin(), result.files.end()), result.files.end());
  return result;
}

}  // namespace karvo::scan
