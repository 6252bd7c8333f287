#pragma once

#include <cstddef>
#include <string_view>

#include "platform/text.h"

namespace karvo {

/// Two-character result of a file operation; "00" is success.
using FileStatus = Text<2>;

enum class SearchStep { kFound, kNoMore, kFailed };
enum class ReadStep { kData, kEnd, kFailed };

/// Source files open at the same time at most, each through a numbered slot.
constexpr std::size_t kSourceSlots = 10;

/// Everything the program asks of the operating system. Up to kSourceSlots
/// source files and one report file are open at a time; the implementation
/// closes whatever is still open (and drops an unfinished report) when it
/// goes away. Only the reads of source files may come from other threads
/// than the run's own, one thread per slot.
class System {
 public:
  virtual ~System() = default;

  /// Console text without and with the system's line end. The console may
  /// hold it back until FlushConsole; once a write of it failed, no further
  /// text is written.
  virtual void Show(std::string_view text) = 0;
  virtual void ShowLine(std::string_view text) = 0;
  /// Writes out what the console holds back. False when some console text
  /// could not be written, now or earlier in the run.
  virtual bool FlushConsole() = 0;

  /// Today's local date as yymmdd.
  virtual Text<6> Today() = 0;

  /// Wildcard directory search for regular files. A search is started for a
  /// pattern (a directory part, then a short-name wildcard) and continued;
  /// each found name is a bare name, valid until the next search call.
  virtual SearchStep StartSearch(std::string_view pattern, std::string_view* found) = 0;
  virtual SearchStep ContinueSearch(std::string_view* found) = 0;

  /// How many sources the run may read at the same time, each on a thread of
  /// its own; 1 has them read one after the other on the run's thread.
  virtual std::size_t ConcurrentSources() = 0;

  /// Source files, each read as a stream of bytes through its slot, 0 to
  /// kSourceSlots - 1. Reads through different slots may run at the same time.
  virtual FileStatus OpenSource(std::size_t slot, std::string_view path) = 0;
  virtual ReadStep ReadSource(std::size_t slot, char* buffer, std::size_t capacity,
                              std::size_t* length) = 0;
  virtual void CloseSource(std::size_t slot) = 0;

  /// The report file. It is written to a temporary file beside path and only
  /// CommitReport, after every write succeeded, puts it in place of path.
  /// A failed commit, or DiscardReport, leaves path as it was and removes
  /// the temporary file.
  virtual bool CreateReport(std::string_view path) = 0;
  virtual bool WriteReport(std::string_view bytes) = 0;
  virtual bool CommitReport() = 0;
  virtual void DiscardReport() = 0;
};

}  // namespace karvo
