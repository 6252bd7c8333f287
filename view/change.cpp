/*
 * Maps a Change to its mark or its word; kChanged leaves the switch, so the final return also
 * covers a value outside the enumeration.
 */
#include "view/change.h"

namespace karvo::view {

char ChangeMark(Change change) {
  switch (change) {
    case Change::kAdded:
      return '+';
    case Change::kRemoved:
      return '-';
    case Change::kChanged:
      break;
  }
  return '~';
}

const char* ChangeName(Change change) {
  switch (change) {
    case Change::kAdded:
      return "added";
    case Change::kRemoved:
      return "removed";
    case Change::kChanged:
      break;
  }
  return "changed";
}

}  // namespace karvo::view
