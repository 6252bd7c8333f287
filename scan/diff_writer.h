#pragma once

#include <ostream>
#include <vector>

#include "scan/graph_diff.h"

namespace karvo::scan {

/// The changes as lines, in their order: + FILE: procedure PATH and
/// - FILE: procedure PATH for procedures, + FILE: CALLER calls NAME (N) and
/// - FILE: CALLER calls NAME (N) for edges added and removed with their call
/// sites, ~ FILE: CALLER calls NAME (OLD -> NEW) for edges counted otherwise;
/// CALLER is - outside every procedure.
void WriteDiffLines(const std::vector<GraphChange>& changes, std::ostream& out);

/// The changes as one JSON object: "procedures", [{"change", "file",
/// "procedure"}], and "calls", [{"change", "file", "caller", "name", "old",
/// "new"}], "change" being "added", "removed" or "changed", "caller" null
/// outside every procedure, "old" and "new" the counts of call sites.
void WriteDiffJson(const std::vector<GraphChange>& changes, std::ostream& out);

}  // namespace karvo::scan
