#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <set>
#include <string>

#include "platform/system.h"

namespace karvo {

/// An in-memory system: a console that records, a fixed date, a directory
/// tree of files held as path and bytes, and a report that can be made to fail.
/// Sources are read one after the other unless concurrentSources says more;
/// the settings must not change while a run reads.
class FakeSystem final : public System {
 public:
  std::string console;
  /// When clear, the console counts as not written (as on a full device).
  bool consoleWritable = true;
  Text<6> today{"261222"};
  std::size_t concurrentSources = 1;
  std::map<std::string, std::string> files;
  /// Paths whose open fails, with the status the open gives.
  std::map<std::string, std::string> openFailures;
  /// As a process out of descriptors: with this many sources open, an open
  /// gives "30" and a search step after the first fails (none when npos).
  std::size_t openSourcesLimit = std::string::npos;
  /// Bytes handed out per read, to reach the reader's buffer edges.
  std::size_t readChunk = 4096;
  /// The read after this many bytes of a source fails (none when npos).
  std::size_t readFailsAfter = std::string::npos;
  /// Paths whose reads never end: their bytes, not empty, come again and again.
  std::set<std::string> endlessSources;
  bool createFails = false;
  std::size_t writesBeforeFailure = std::string::npos;
  bool commitFails = false;
  /// Set while a report is being written and not yet committed or discarded.
  bool temporaryReportOpen = false;
  std::set<std::string> sourcesOpened;
  int reportsCreated = 0;

  void Show(std::string_view text) override;
  void ShowLine(std::string_view text) override;
  bool FlushConsole() override { return consoleWritable; }
  Text<6> Today() override { return today; }
  std::size_t ConcurrentSources() override { return concurrentSources; }
  SearchStep StartSearch(std::string_view pattern, std::string_view* found) override;
  SearchStep ContinueSearch(std::string_view* found) override;
  FileStatus OpenSource(std::size_t slot, std::string_view path) override;
  ReadStep ReadSource(std::size_t slot, char* buffer, std::size_t capacity,
                      std::size_t* length) override;
  void CloseSource(std::size_t slot) override;
  bool CreateReport(std::string_view path) override;
  bool WriteReport(std::string_view bytes) override;
  bool CommitReport() override;
  void DiscardReport() override;

 private:
  SearchStep FindFrom(std::map<std::string, std::string>::const_iterator from,
                      std::string_view* found);

  std::string searchDirectory_;
  std::string searchPattern_;
  std::string lastFound_;
  struct OpenSourceFile {
    const std::string* bytes = nullptr;
    std::size_t position = 0;
    bool endless = false;
  };
  std::array<OpenSourceFile, kSourceSlots> sources_{};
  bool AtOpenSourcesLimit() const;
  std::string reportPath_;
  std::string reportBytes_;
};

}  // namespace karvo
