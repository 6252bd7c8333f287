#pragma once

#include <cstddef>
#include <string_view>

#include "platform/system.h"

namespace karvo {

/// A system with nothing in it, for doubles that need only a part of the
/// interface: the console takes text and drops it, the date is 22 December
/// 2026, sources are read one after the other, a search finds nothing, every
/// path opens as an empty source, and no report can be made. A double
/// derives from it and overrides only what its test or benchmark uses.
class NullSystem : public System {
 public:
  void Show(std::string_view) override {}
  void ShowLine(std::string_view) override {}
  bool FlushConsole() override { return true; }
  Text<6> Today() override { return Text<6>("261222"); }
  SearchStep StartSearch(std::string_view, std::string_view*) override {
    return SearchStep::kNoMore;
  }
  SearchStep ContinueSearch(std::string_view*) override { return SearchStep::kNoMore; }
  std::size_t ConcurrentSources() override { return 1; }
  FileStatus OpenSource(std::size_t, std::string_view) override { return FileStatus("00"); }
  ReadStep ReadSource(std::size_t, char*, std::size_t, std::size_t*) override {
    return ReadStep::kEnd;
  }
  void CloseSource(std::size_t) override {}
  bool CreateReport(std::string_view) override { return false; }
  bool WriteReport(std::string_view) override { return false; }
  bool CommitReport() override { return false; }
  void DiscardReport() override {}
};

}  // namespace karvo
