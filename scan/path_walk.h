#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace karvo::scan {

/// A PATH of the command line, or a directory under one, that could not be
/// read: its line on standard error.
struct PathFailure {
  std::string path;
  std::string reason;  ///< the system's reason
};

struct WalkResult {
  /// Every file to scan, each once, in byte order: a PATH that names a file
  /// as given, and what a directory holds as the directory's PATH joined
  /// with the path found under it, with / separators.
  std::vector<std::string> files;
  std::vector<PathFailure> failures;
};

/// Whether two texts are the same but for the case of ASCII letters.
bool SameLetters(std::string_view a, std::string_view b);

/// Whether the file's extension, case ignored, is one of extensions
/// (without the dot).
bool WantedExtension(const std::filesystem::path& file, const std::vector<std::string>& extensions);
/// The same for a file's name, without its directory: a directory's
/// entries are told apart by their names, without making a path of each
/// one's extension.
bool WantedName(std::string_view name, const std::vector<std::string>& extensions);

/// The files the PATHs name: a PATH that is not a directory is a file,
/// whatever its extension; a directory gives, walked recursively, its files
/// whose extension, case ignored, is one of extensions (without the dot).
/// Symbolic links to directories are not followed, so that no walk loops.
/// A PATH that does not exist, or a directory that cannot be listed, is a
/// failure, and the rest is still walked. A directory's subdirectories
/// are walked on up to threads threads.
WalkResult WalkPaths(const std::vector<std::string>& paths,
                     const std::vector<std::string>& extensions, unsigned threads = 1);

}  // namespace karvo::scan
