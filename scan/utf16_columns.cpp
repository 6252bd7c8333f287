#include "scan/utf16_columns.h"

#include <algorithm>
#include <string>
#include <vector>

#include "scan/line_stretches.h"
#include "view/utf8.h"

namespace karvo::scan {
namespace {

using Places = std::vector<Location>;

// The column of at, whose line begins with the bytes of prefix (all of its
// bytes before at, or the whole line when at lies past its end).
std::uint32_t Utf16Column(std::string_view prefix, const Location& at) {
  const std::size_t before = at.column - 1;
  if (before > prefix.size()) {
    return Utf16Units(prefix) + static_cast<std::uint32_t>(before - prefix.size()) + 1;
  }
  return Utf16Units(prefix.substr(0, before)) + 1;
}

// The UTF-16 columns of places, all in the file of that path and in order,
// from the bytes of their lines before the last place of each.
void ReadColumns(const std::string& path, const Places& places, Utf16Columns& columns) {
  std::vector<LineStretch> stretches;
  std::vector<std::size_t> firstPlaceOf;
  for (std::size_t p = 0; p < places.size(); ++p) {
    if (stretches.empty() || stretches.back().line != places[p].line) {
      stretches.push_back({places[p].line, 0, 0});
      firstPlaceOf.push_back(p);
    }
    stretches.back().count = places[p].column - 1;
  }
  ReadLineStretches(path, stretches,
                    [&](std::size_t stretch, std::string_view prefix, std::size_t) {
                      for (std::size_t p = firstPlaceOf[stretch];
                           p < places.size() && places[p].line == stretches[stretch].line; ++p) {
                        columns[places[p]] = Utf16Column(prefix, places[p]);
                      }
                    });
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
