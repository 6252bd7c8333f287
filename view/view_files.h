#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "view/problem.h"

namespace karvo::view {

struct FileBytes {
  std::string bytes;
  /// The system's reason when the file could not be read.
  std::optional<Problem> problem;
};

/// The file's bytes, at most limit + 1 of them, so that a caller can tell a
/// file larger than limit without reading all of it.
FileBytes ReadFileBytes(const std::string& path, std::size_t limit);

/// Writes the bytes to a new file beside path and renames it over path once
/// it is complete and on disk, so that path never stands for half a file;
/// on failure the new file is removed and path left as it was. Until then
/// the new file is the one that RemoveOnSignal names, so that a signal that
/// ends the program meanwhile removes it too. Returns the system's reason for
/// a failure.
std::optional<Problem> ReplaceFile(const std::string& path, std::string_view bytes);

/// Takes the pieces of a file's bytes, in order.
using PieceWriter = std::function<void(std::string_view)>;

/// ReplaceFile for bytes made as they are written: fill hands the new file
/// its bytes piece by piece, so that no copy of them is held. After a piece
/// that could not be written, the others are passed over.
std::optional<Problem> ReplaceFileWith(const std::string& path,
                                       const std::function<void(const PieceWriter&)>& fill);

/// Whether the two paths name the same existing file.
bool SameFile(const std::string& first, const std::string& second);

}  // namespace karvo::view
