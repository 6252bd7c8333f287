#include "scan/utf16_columns.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "view/utf8.h"

namespace karvo::scan {
namespace {

using Places = std::vector<Location>;

// The column of at, whose line begins with the bytes of prefix (all of its
// bytes before at, or the whole line when at lies past its end).
std::uint32_t Utf16Column(const std::string& prefix, const Location& at) {
  const std::size_t before = at.column - 1;
  if (before > prefix.size()) {
    return Utf16Units(prefix) + static_cast<std::uint32_t>(before - prefix.size()) + 1;
  }
  return Utf16Units(std::string_view(prefix).substr(0, before)) + 1;
}

// Reads one file's lines for places, all in that file and in order.
class LineScan {
 public:
  LineScan(const Places& places, Utf16Columns& columns) : places_(places), columns_(columns) {
    PrepareLine();
  }

  bool Done() const { return next_ == places_.size(); }

  /// Takes the next bytes of the file.
  void Take(const char* bytes, std::size_t size) {
    const char* end = bytes + size;
    while (bytes < end && !Done()) {
      const char* lineEnd = static_cast<const char*>(std::memchr(bytes, '\n', end - bytes));
      const char* stop = lineEnd != nullptr ? lineEnd : end;
      if (line_ == places_[next_].line && prefix_.size() < wanted_) {
        prefix_.append(bytes, std::min<std::size_t>(stop - bytes, wanted_ - prefix_.size()));
      }
      if (lineEnd == nullptr) return;
      EndLine();
      bytes = lineEnd + 1;
    }
  }

  /// The file ended: its last line ends too.
  void Finish() {
    if (!Done()) EndLine();
  }

 private:
  // How many bytes of the next place's line its places need.
  void PrepareLine() {
    wanted_ = 0;
    for (std::size_t p = next_; p < places_.size() && places_[p].line == places_[next_].line; ++p) {
      wanted_ = places_[p].column - 1;
    }
  }

  void EndLine() {
    for (; !Done() && places_[next_].line == line_; ++next_) {
      columns_[places_[next_]] = Utf16Column(prefix_, places_[next_]);
    }
    ++line_;
    prefix_.clear();
    if (!Done()) PrepareLine();
  }

  const Places& places_;
  Utf16Columns& columns_;
  std::size_t next_ = 0;
  std::uint32_t line_ = 1;
  std::size_t wanted_ = 0;
  std::string prefix_;
};

void ReadColumns(const std::string& path, const Places& places, Utf16Columns& columns) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                             &std::fclose);
  if (!file) return;
  LineScan scan(places, columns);
  std::array<char, std::size_t{64} * 1024> buffer{};
  while (!scan.Done()) {
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
    if (got == 0) break;
    scan.Take(buffer.data(), got);
  }
  if (!std::ferror(file.get())) scan.Finish();
}

}  // namespace

std::uint32_t Utf16Units(std::string_view bytes) {
  std::uint32_t units = 0;
  for (const char byte : view::ValidUtf8(bytes)) {
    const auto b = static_cast<unsigned char>(byte);
    if ((b & 0xC0) != 0x80) ++units;  // a sequence begins
    if (b >= 0xF0) ++units;           // beyond the BMP: a surrogate pair
  }
  return units;
}

Utf16Columns FindingColumns(const Graph& graph) {
  std::vector<Places> byFile(graph.files.size());
  for (const Finding& finding : graph.findings) byFile[finding.at.file].push_back(finding.at);
  Utf16Columns columns;
  for (std::size_t file = 0; file < byFile.size(); ++file) {
    Places& places = byFile[file];
    if (places.empty()) continue;
    std::sort(places.begin(), places.end());
    ReadColumns(graph.files[file].path, places, columns);
  }
  return columns;
}

}  // namespace karvo::scan
