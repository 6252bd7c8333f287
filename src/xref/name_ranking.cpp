#include "xref/name_ranking.h"

#include <algorithm>
#include <numeric>

namespace karvo {

// The ranks depend only on the set of names, so sorting the entry numbers by
// name gives them in one pass: O(n log n) where a selection per name would
// take 4000 passes over 4000 entries for a full table.
void RankExternalNames(RunTables& tables, Resolution& resolution) {
  const std::uint16_t count = tables.externalEntryCount;
  auto& order = resolution.entriesByName;
  std::iota(order.begin(), order.begin() + count, std::uint16_t{1});
  std::sort(order.begin(), order.begin() + count, [&tables](std::uint16_t a, std::uint16_t b) {
    return tables.Call(a).extName < tables.Call(b).extName;
  });
  resolution.distinctNameCount = 0;
  for (std::uint16_t i = 0; i < count; ++i) {
    ExternalCall& call = tables.Call(order[i]);
    const bool newName = resolution.distinctNameCount == 0 ||
                         call.extName != resolution.columnNames[resolution.distinctNameCount - 1];
    if (newName) resolution.columnNames[resolution.distinctNameCount++] = call.extName;
    call.nameRank = resolution.distinctNameCount;
  }
}

}  // namespace karvo
