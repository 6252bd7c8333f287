#pragma once

#include <string>

#include "platform/system.h"

namespace karvo {

/// The system as a POSIX process sees it: standard output, the local date,
/// the directory named by a search pattern and its regular files.
class PosixSystem final : public System {
 public:
  PosixSystem() = default;
  PosixSystem(const PosixSystem&) = delete;
  PosixSystem& operator=(const PosixSystem&) = delete;
  ~PosixSystem() override;

  void Show(std::string_view text) override;
  void ShowLine(std::string_view text) override;
  Text<6> Today() override;

  SearchStep StartSearch(std::string_view pattern, std::string_view* found) override;
  SearchStep ContinueSearch(std::string_view* found) override;

  FileStatus OpenSource(std::string_view path) override;
  ReadStep ReadSource(char* buffer, std::size_t capacity, std::size_t* length) override;
  void CloseSource() override;

  bool CreateReport(std::string_view path) override;
  bool WriteReport(std::string_view bytes) override;
  bool CommitReport() override;
  void DiscardReport() override;

 private:
  SearchStep FindNextMatch(std::string_view* found);
  bool IsRegularFile(const std::string& name) const;

  std::string searchDirectory_;
  std::string searchPattern_;
  std::string lastFound_;
  int sourceFd_ = -1;
  int reportFd_ = -1;
  std::string reportPath_;
  std::string reportTemporary_;
};

}  // namespace karvo
