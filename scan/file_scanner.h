#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scan/file_scan.h"
#include "scan/include_finder.h"
#include "scan/lexer.h"
#include "scan/parallel.h"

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
/// includes and findings. Its lists are packed into the store given, or
/// into one of its own. Safe to call for different files at the same time,
/// with one finder for them all (and a store for each thread).
FileScan ScanFile(std::string path, const ScanSettings& settings, IncludeFinder& finder,
                  std::shared_ptr<PackedStore> store = nullptr);

/// The same with a finder of its own.
FileScan ScanFile(std::string path, const ScanSettings& settings);

/// The chunks in which the store of a stretch of files makes room: four
/// pages, which the packed lists of a stretch of 64 small files (some 12
/// KiB) mostly fill. Over a tree of 100,000 files, chunks of 4, 8 and 32
/// KiB peaked at 126.5, 119.7 and 120.0 MiB, against 115.8 (a small chunk
/// holds few whole pages to give back, a large one pages it never fills);
/// chunks of 128 KiB, which the system maps on their own, peaked at 112.1
/// MiB, but taking back their 1,563 mappings took 0.14 s.
inline constexpr std::size_t kStoreChunkBytes = 16 * 1024;

/// Calls read(file, store) for every file below count, side by side on up
/// to threads threads: a stretch of files (FilesAStretch) one after the
/// other on one thread, with one store for their packed lists, to read
/// each file with ScanFile.
template <typename Read>
void ReadInStretches(std::size_t count, unsigned threads, const Read& read) {
  const std::size_t stretch = FilesAStretch(count, threads);
  ForEachIndex((count + stretch - 1) / stretch, threads, [&](std::size_t s) {
    const auto store = std::make_shared<PackedStore>(kStoreChunkBytes);
    for (std::size_t file = s * stretch; file < std::min(count, (s + 1) * stretch); ++file) {
      read(file, store);
    }
  });
}

/// Reads a text held in memory (an editor's unsaved text) as ScanFile reads
/// the file of that path: the margins chosen the same way, the members it
/// includes read in place from disk, the findings of reading made. The
/// text must not change while it is read.
FileScan ScanText(const std::string& path, std::string_view text, const ScanSettings& settings,
                  IncludeFinder& finder);

}  // namespace karvo::scan
