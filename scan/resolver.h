#pragma once

#include <vector>

#include "scan/file_scan.h"
#include "scan/graph.h"

namespace karvo::scan {

/// Whether the graph gets its findings: an output that shows none, read
/// with no --fail-on, is spared making them (a finding for every second call
/// site of a large code base).
enum class GraphFindings : bool { kMade, kLeftOut };

/// The call graph of the files read, given in byte order of their paths:
/// files and members in one list (a file read in place as a member of
/// another is not also a file of its own), procedures, every call site with
/// its caller, resolution and target, includes, and every finding, those of
/// reading and those of the graph (external and dynamic calls, procedures
/// no code calls, cycles of calls, external names declared twice), each
/// list in file, line and column order. The calls of the scans are resolved
/// on up to threads threads. With kLeftOut the graph has no finding.
Graph ResolveGraph(std::vector<FileScan> scans, unsigned threads = 1,
                   GraphFindings findings = GraphFindings::kMade);

/// The same, leaving the scans as they are, for a reader that keeps them
/// to resolve again after some of them change.
Graph ResolveGraph(const std::vector<const FileScan*>& scans, unsigned threads = 1);

/// Lets go of the graph side by side on up to threads threads, leaving it
/// empty: at the end of a run, one after the other, the 2.29 million call
/// sites of ten files of 70 MB took 0.06 to 0.08 s, most of it the system
/// taking back the pages of their lists one by one.
void LetGoOfGraph(Graph& graph, unsigned threads);

}  // namespace karvo::scan
