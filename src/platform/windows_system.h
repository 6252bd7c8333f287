#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "platform/console_buffer.h"
#include "platform/ordered_search.h"
#include "platform/source_reading.h"
#include "platform/system.h"

namespace karvo {

/// The system as a Windows console process sees it: standard output, the
/// local date, the directory named by a search pattern and its files that
/// are neither hidden nor system files. Console lines end with CR LF; the
/// report's bytes are written as they stand. While it exists, Ctrl+C,
/// Ctrl+Break and the closing of the console window remove an unfinished
/// report before the process ends.
class WindowsSystem final : public System {
 public:
  explicit WindowsSystem(SourceReading reading = BuiltSourceReading());
  WindowsSystem(const WindowsSystem&) = delete;
  WindowsSystem& operator=(const WindowsSystem&) = delete;
  ~WindowsSystem() override;

  void Show(std::string_view text) override;
  void ShowLine(std::string_view text) override;
  bool FlushConsole() override;
  Text<6> Today() override;
  std::size_t ConcurrentSources() override;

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
  ConsoleBuffer console_;
  OrderedSearch search_;
  SourceReading reading_;
  // Handles are kept as void*, Windows' HANDLE, so that this header does not
  // bring <windows.h> and its macros into the code that includes it.
  std::array<void*, kSourceSlots> sources_;
  void* report_;
  std::string reportPath_;
  std::string reportTemporary_;
};

}  // namespace karvo
