#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "scan/file_scan.h"
#include "scan/file_scanner.h"

namespace karvo::scan {

/// The exit statuses of karvo-scan, the first that applies.
enum ScanExitStatus : int {
  /// Every file was scanned, and no finding is at the level of --fail-on
  /// (with --diff: the two graphs are the same).
  kScanSuccess = 0,
  /// --fail-on was given and a finding of that level or worse remains.
  kScanFindings = 1,
  /// A name of --callers or --callees that no procedure, entry or call has.
  kScanNameUnknown = 1,
  /// --diff: the two graphs differ.
  kScanGraphsDiffer = 1,
  /// A usage error, a PATH that does not exist, a file that could not be
  /// read or is not text (with --diff: a graph that cannot be read), or an
  /// output that could not be written.
  kScanFailure = 2,
};

/// Scans the files, threads of them at a time, each with ScanFile; the
/// scans are in the order of files, whatever the threads, and each holds
/// its file's path, moved there. Threads that cannot be started leave their
/// files to the others.
std::vector<FileScan> ScanFiles(std::vector<std::string> files, const ScanSettings& settings,
                                unsigned threads);

/// Leaves out the findings of the disabled rules (--disable).
void DropDisabled(const std::vector<std::string>& disabled, std::vector<Finding>& findings);

/// Runs karvo-scan on its command line: walks the PATHs, scans the files,
/// resolves the graph and writes it in the chosen format to output or to the
/// file of -o. Each PATH or file that fails has one line on errors,
/// karvo-scan: PATH: reason, and the other files are still scanned and
/// written; a usage error writes nothing but its line and the usage. With
/// --callers or --callees it writes what they reach; with --diff, the
/// changes from one saved graph to the other.
ScanExitStatus RunScan(int argc, char** argv, std::ostream& output, std::ostream& errors);

}  // namespace karvo::scan
