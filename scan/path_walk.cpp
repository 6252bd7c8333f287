#include "scan/path_walk.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace karvo::scan {
namespace {

namespace fs = std::filesystem;

class DirectoryWalk {
 public:
  DirectoryWalk(const std::vector<std::string>& extensions, WalkResult& result)
      : extensions_(extensions), result_(result) {}

  /// Adds the wanted files under directory, whose path is shown as shown.
  void Walk(const fs::path& directory, const std::string& shown) {
    const std::string prefix = shown.back() == '/' ? shown : shown + '/';
    std::error_code error;
    fs::directory_iterator entries(directory, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
      const fs::directory_entry& entry = *entries;
      const std::string name = prefix + entry.path().filename().generic_string();
      std::error_code typeError;
      if (!entry.is_symlink(typeError) && entry.is_directory(typeError)) {
        Walk(entry.path(), name);
      } else if (entry.is_regular_file(typeError) && WantedExtension(entry.path(), extensions_)) {
        result_.files.push_back(name);
      }
    }
    if (error) result_.failures.push_back({shown, error.message()});
  }

 private:
  const std::vector<std::string>& extensions_;
  WalkResult& result_;
};

}  // namespace

bool SameLetters(std::string_view a, std::string_view b) {
  const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

bool WantedExtension(const fs::path& file, const std::vector<std::string>& extensions) {
  const std::string extension = file.extension().string();
  if (extension.size() < 2) return false;
  const std::string bare = extension.substr(1);
  return std::any_of(extensions.begin(), extensions.end(),
                     [&](const std::string& wanted) { return SameLetters(bare, wanted); });
}

WalkResult WalkPaths(const std::vector<std::string>& paths,
                     const std::vector<std::string>& extensions) {
  WalkResult result;
  DirectoryWalk walk(extensions, result);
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
