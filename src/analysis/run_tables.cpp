/*
 * Returns both tables and their in-use counts to the empty starting state.
 */
#include "analysis/run_tables.h"

namespace karvo {

void ClearRunTables(RunTables& tables) {
  tables.sourceTable.fill(SourceEntry{});
  tables.sourceCount = 0;
  tables.externalCallTable.fill(ExternalCall{});
  tables.externalEntryCount = 0;
}

}  // namespace karvo
