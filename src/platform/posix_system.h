#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "platform/console_buffer.h"
#include "platform/ordered_search.h"
#include "platform/source_reading.h"
#include "platform/system.h"

namespace karvo {

/// The system as a POSIX process sees it: standard output, the local date,
/// the directory named by a search pattern and its regular files. It readies
/// the process as StartConsoleProgram does, so it is made before anything is
/// opened: a closed standard output is a console that cannot be written, a
/// full one or a file-size limit makes writes fail instead of ending the
/// process, and SIGINT, SIGTERM and SIGHUP remove an unfinished report before
/// the process ends.
class PosixSystem final : public System {
 public:
  explicit PosixSystem(SourceReading reading = BuiltSourceReading());
  PosixSystem(const PosixSystem&) = delete;
  PosixSystem& operator=(const PosixSystem&) = delete;
  ~PosixSystem() override;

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
  std::array<int, kSourceSlots> sourceFds_;
  int reportFd_ = -1;
  std::string reportPath_;
  std::string reportTemporary_;
};

}  // namespace karvo
