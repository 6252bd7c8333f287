#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace karvo::testing {

/// The bytes of a file; empty when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

/// A fresh directory, removed with everything in it at the end of the test.
class ScopedTempDir {
 public:
  ScopedTempDir();
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  /// The path of a name below the directory.
  std::string PathOf(const std::string& name) const { return (path_ / name).string(); }
  /// Writes a file below the directory, making its parent directories;
  /// the file's path, with / separators.
  std::string Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  /// The names of every entry below the directory, sorted.
  std::vector<std::string> List() const;

 private:
  std::filesystem::path path_;
};

}  // namespace karvo::testing
