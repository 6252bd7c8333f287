#pragma once

#include "analysis/run_tables.h"

namespace karvo {

/// Puts the SourceTable entries in use into ascending order of StemName by an
/// exchange sort: entry i is exchanged with every later entry j whose stem is
/// smaller than its own. Sources with equal stems end in the order that this
/// exchange gives, which the report's rows keep.
void SortSourceTable(RunTables& tables);

}  // namespace karvo
