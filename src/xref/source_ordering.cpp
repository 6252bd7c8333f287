/*
 * Sorts the source table in place, in quadratic time, swapping whole entries so each name keeps
 * its call range.
 */
#include "xref/source_ordering.h"

#include <utility>

namespace karvo {

void SortSourceTable(RunTables& tables) {
  for (std::uint16_t i = 1; i <= tables.sourceCount; ++i) {
    for (std::uint16_t j = i; j <= tables.sourceCount; ++j) {
      if (tables.Source(j).stemName < tables.Source(i).stemName) {
        std::swap(tables.Source(i), tables.Source(j));
      }
    }
  }
}

}  // namespace karvo
