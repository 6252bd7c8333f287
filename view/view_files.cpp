// The part of karvo-view's files that is the same on every system; the
// system's own calls are in view_files_posix.cpp and view_files_windows.cpp.

#include "view/view_files.h"

namespace karvo::view {

std::optional<Problem> ReplaceFile(const std::string& path, std::string_view bytes) {
  return ReplaceFileWith(path, [bytes](const PieceWriter& write) { write(bytes); });
}

}  // namespace karvo::view
