#pragma once

#include <string>
#include <string_view>

#include "scan/file_scan.h"
#include "scan/file_scanner.h"

namespace karvo::scan {

/// Reads a text held in memory as the file of that path (as ScanFile reads
/// one from disk, margins chosen by the settings): its blocks, declarations,
/// call sites and includes. The members it includes are recorded but not
/// read in place, and the findings of reading (a comment left open) are not
/// made. A text that holds a NUL byte is not read (FileScan::failure says
/// "not text").
FileScan ScanText(const std::string& path, std::string_view text, const ScanSettings& settings);

}  // namespace karvo::scan
