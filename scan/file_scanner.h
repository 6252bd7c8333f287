#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "scan/file_scan.h"
#include "scan/include_finder.h"
#include "scan/lexer.h"

namespace karvo::scan {

/// How the files of a scan are read: the options of the command line.
struct ScanSettings {
  MarginsChoice margins = MarginsChoice::kAuto;
  Margins givenMargins;  ///< for MarginsChoice::kGiven
  /// Where %INCLUDE members are looked for after the including file's own
  /// directory, in this order (-I).
  std::vector<std::string> includeDirectories;
  /// Extensions tried after a member's name as it stands (--inc-ext),
  /// without the dot: default inc, cpy, pli, pl1.
  std::vector<std::string> includeExtensions = {"inc", "cpy", "pli", "pl1"};
};

/// Reads one file named for the scan, path as it is to be shown, with the
/// members it includes read in place, found by the finder (made from the
/// settings' -I and --inc-ext): its blocks, declarations, call sites,
/// includes and findings. Safe to call for different files at the same
/// time, with one finder for them all.
FileScan ScanFile(const std::string& path, const ScanSettings& settings, IncludeFinder& finder);

/// The same with a finder of its own.
FileScan ScanFile(const std::string& path, const ScanSettings& settings);

/// Reads a text held in memory (an editor's unsaved text) as ScanFile reads
/// the file of that path: the margins chosen the same way, the members it
/// includes read in place from disk, the findings of reading made. The
/// text must not change while it is read.
FileScan ScanText(const std::string& path, std::string_view text, const ScanSettings& settings,
                  IncludeFinder& finder);

}  // namespace karvo::scan
