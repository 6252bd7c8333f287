#pragma once

// A directory of its own for a test, removed with what it holds at the end.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace karvo::scan {

class TestDirectory {
 public:
  TestDirectory() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("karvo-scan-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TestDirectory() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  TestDirectory(const TestDirectory&) = delete;
  TestDirectory& operator=(const TestDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  /// Writes a file of these bytes at the relative path, with its directories.
  std::string Write(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file.generic_string();
  }

 private:
  std::filesystem::path path_;
};

}  // namespace karvo::scan
