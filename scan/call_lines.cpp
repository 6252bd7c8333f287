#include "scan/call_lines.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

namespace karvo::scan {
namespace {

// The bytes kept before the first call site of a line that is cut.
constexpr std::size_t kBytesBeforeCall = 60;
constexpr const char* kCutMark = "...";

/// Reads one file's lines for its calls, which are in line order: the
/// calls first to last of graph.calls.
class LineCollector {
 public:
  LineCollector(const Graph& graph, std::size_t first, std::size_t last, CallLines& lines)
      : graph_(graph), next_(first), last_(last), lines_(lines) {
    PrepareLine();
  }

  bool Done() const { return next_ == last_; }

  /// Takes the next bytes of the file.
  void Take(const char* bytes, std::size_t size) {
    const char* end = bytes + size;
    while (bytes < end && !Done()) {
      const char* lineEnd = static_cast<const char*>(std::memchr(bytes, '\n', end - bytes));
      const char* stop = lineEnd != nullptr ? lineEnd : end;
      if (line_ == Wanted()) Keep(bytes, static_cast<std::size_t>(stop - bytes));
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
  std::uint32_t Wanted() const { return graph_.calls[next_].at.line; }

  // Where the kept bytes of the line begin: before its first call site.
  void PrepareLine() {
    if (Done()) return;
    const std::size_t before = graph_.calls[next_].at.column - 1;
    begin_ = before > kBytesBeforeCall ? before - kBytesBeforeCall : 0;
  }

  void Keep(const char* bytes, std::size_t size) {
    const std::size_t from = begin_ > seen_ ? begin_ - seen_ : 0;
    if (from < size && text_.size() < kLineTextBytes + 1) {
      const std::size_t wanted = kLineTextBytes + 1 - text_.size();
      text_.append(bytes + from, std::min(size - from, wanted));
    }
    seen_ += size;
  }

  void EndLine() {
    if (line_ == Wanted()) {
      // A CR before the LF belongs to the line end, when the text reaches it.
      if (!text_.empty() && text_.back() == '\r' && seen_ == begin_ + text_.size()) {
        text_.pop_back();
      }
      std::string text = begin_ > 0 ? kCutMark : "";
      if (text_.size() > kLineTextBytes) {
        text.append(text_, 0, kLineTextBytes).append(kCutMark);
      } else {
        text += text_;
      }
      const auto index = static_cast<std::uint32_t>(lines_.texts.size());
      lines_.texts.push_back(std::move(text));
      for (; !Done() && Wanted() == line_; ++next_) lines_.ofCall[next_] = index;
      PrepareLine();
    }
    ++line_;
    seen_ = 0;
    text_.clear();
  }

  const Graph& graph_;
  std::size_t next_;
  std::size_t last_;
  CallLines& lines_;
  std::uint32_t line_ = 1;
  std::size_t begin_ = 0;
  std::size_t seen_ = 0;
  std::string text_;
};

void ReadLinesOfFile(const Graph& graph, std::size_t first, std::size_t last, CallLines& lines) {
  const std::string& path = graph.files[graph.calls[first].at.file].path;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                             &std::fclose);
  if (!file) return;
  LineCollector collector(graph, first, last, lines);
  std::array<char, std::size_t{64} * 1024> buffer{};
  while (!collector.Done()) {
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
    if (got == 0) break;
    collector.Take(buffer.data(), got);
  }
  if (!std::ferror(file.get())) collector.Finish();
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
