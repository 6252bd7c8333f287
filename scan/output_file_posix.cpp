#include "scan/output_file.h"

#include "view/view_files.h"

namespace karvo::scan {

// karvo-view's way: a new file made by mkstemp, synced, renamed, and removed
// by a signal that ends the program meanwhile.
std::optional<std::string> ReplaceOutputFile(const std::string& path,
                                             const std::function<void(const OutputPieces&)>& fill) {
  if (auto problem = view::ReplaceFileWith(path, fill)) return problem->message;
  return std::nullopt;
}

}  // namespace karvo::scan
