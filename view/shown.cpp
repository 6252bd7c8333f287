/*
 * Picks the label by how much of a name is held.
 */
#include "view/shown.h"

namespace karvo::view {

std::string ShownLabel(const std::string& name, Shown shown, std::size_t column) {
  switch (shown) {
    case Shown::kWhole:
      return name;
    case Shown::kStart:
      return name + "...";
    case Shown::kMissing:
      break;
  }
  // Column 2 gives "(column 3)"; name is not used here.
  return "(column " + std::to_string(column + 1) + ")";
}

}  // namespace karvo::view
