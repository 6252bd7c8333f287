#include "scan/call_lines.h"

#include "scan/line_stretches.h"

namespace karvo::scan {
namespace {

// The bytes kept before the first call site of a line that is cut.
constexpr std::size_t kBytesBeforeCall = 60;
constexpr const char* kCutMark = "...";

/// The text kept of a line whose stretch from from on is bytes: a CR
/// before the line end dropped, "..." where the line is cut.
std::string LineText(std::string_view bytes, std::size_t from, std::size_t lineLength) {
  if (!bytes.empty() && bytes.back() == '\r' && from + bytes.size() == lineLength) {
    bytes.remove_suffix(1);
  }
  std::string text = from > 0 ? kCutMark : "";
  if (bytes.size() > kLineTextBytes) {
    text.append(bytes.substr(0, kLineTextBytes)).append(kCutMark);
  } else {
    text.append(bytes);
  }
  return text;
}

/// The lines of one file's calls, the calls first to last of graph.calls,
/// which are in line order.
void ReadLinesOfFile(const Graph& graph, std::size_t first, std::size_t last, CallLines& lines) {
  std::vector<LineStretch> stretches;
  std::vector<std::size_t> firstCallOf;
  for (std::size_t call = first; call < last; ++call) {
    const Location& at = graph.calls[call].at;
    if (!stretches.empty() && stretches.back().line == at.line) continue;
    const std::size_t before = at.column - 1;
    // One byte more than is kept tells a line that is cut.
    stretches.push_back(
        {at.line, before > kBytesBeforeCall ? before - kBytesBeforeCall : 0, kLineTextBytes + 1});
    firstCallOf.push_back(call);
  }
  const std::string& path = graph.files[graph.calls[first].at.file].path;
  ReadLineStretches(
      path, stretches, [&](std::size_t stretch, std::string_view bytes, std::size_t lineLength) {
        const auto index = static_cast<std::uint32_t>(lines.texts.size());
        lines.texts.push_back(LineText(bytes, stretches[stretch].from, lineLength));
        for (std::size_t call = firstCallOf[stretch];
             call < last && graph.calls[call].at.line == stretches[stretch].line; ++call) {
          lines.ofCall[call] = index;
        }
      });
}

}  // namespace
CallLines ReadCallLines(const Graph& graph) {
  CallLines lines;
  lines.ofCall.resize(graph.calls.size());
  for (std::size_t first = 0; first < graph.calls.size();) {
    std::size_t last = first;
    while (last < graph.calls.size() && graph.calls[last].at.file == graph.calls[first].at.file) {
      ++last;
    }
    ReadLinesOfFile(graph, first, last, lines);
    first = last;
  }
  return lines;
}

}  // namespace karvo::scan
