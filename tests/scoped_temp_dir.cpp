/*
 * Gives a test its own directory below the system's temporary one and reads, writes and lists
 * files by their names relative to path_, which the constructor sets and the destructor clears
 * away.
 */
#include "scoped_temp_dir.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

namespace karvo::testing {

// A random name, tried until the directory is one that did not exist.
ScopedTempDir::ScopedTempDir() {
  std::random_device random;
  for (;;) {
    path_ = std::filesystem::temp_directory_path() / ("karvo-test-" + std::to_string(random()));
    // False means the name is already taken, so another is tried; any other failure throws and
    // ends the loop.
    if (std::filesystem::create_directory(path_)) return;
  }
}

ScopedTempDir::~ScopedTempDir() {
  std::error_code ignored;
  // A test may have taken away the owner's rights, without which the contents could not be
  // removed. The error code keeps both calls from throwing out of the destructor.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string ScopedTempDir::Write(const std::string& name, const std::string& bytes) const {
  const std::filesystem::path file = path_ / name;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
  return file.generic_string();
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

std::string ScopedTempDir::Read(const std::string& name) const {
  return ReadWholeFile(path_ / name);
}

bool ScopedTempDir::Exists(const std::string& name) const {
  // The link itself is looked at, so a dangling symbolic link exists too.
  return std::filesystem::exists(std::filesystem::symlink_status(path_ / name));
}

std::vector<std::string> ScopedTempDir::List() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_)) {
    names.push_back(std::filesystem::relative(entry.path(), path_).generic_string());
  }
  // The iteration order is unspecified.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace karvo::testing
