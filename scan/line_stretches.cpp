/*
 * Picks byte ranges out of chosen lines in one forward pass over a file. ReadLineStretches feeds
 * each piece to a StretchCollector, which carries its place in the line and the bytes kept from
 * piece to piece. A stretch is handed on only at its line's end, when the full length is known.
 */
#include "scan/line_stretches.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

namespace karvo::scan {
namespace {

/// Follows the file's lines through its pieces, keeping the bytes of the
/// stretch of the line being read.
class StretchCollector {
 public:
  using Take = std::function<void(std::size_t, std::string_view, std::size_t)>;

  StretchCollector(const std::vector<LineStretch>& stretches, const Take& take)
      : stretches_(stretches), take_(take) {}

  bool Done() const { return next_ == stretches_.size(); }

  /// Takes the next bytes of the file.
  void Read(const char* bytes, std::size_t size) {
    const char* end = bytes + size;
    while (bytes < end && !Done()) {
      const char* lineEnd = static_cast<const char*>(std::memchr(bytes, '\n', end - bytes));
      const char* stop = lineEnd != nullptr ? lineEnd : end;
      // line_ only rises, so a stretch out of order or repeating a line would never match and
      // would block those after it.
      if (line_ == stretches_[next_].line) Keep(bytes, static_cast<std::size_t>(stop - bytes));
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
  void Keep(const char* bytes, std::size_t size) {
    const LineStretch& stretch = stretches_[next_];
    // Bytes seen in earlier pieces are taken off: from 70000 with 65532 seen starts at 4468 here.
    const std::size_t from = stretch.from > seen_ ? stretch.from - seen_ : 0;
    if (from < size && kept_.size() < stretch.count) {
      kept_.append(bytes + from, std::min(size - from, stretch.count - kept_.size()));
    }
    seen_ += size;
  }

  void EndLine() {
    if (line_ == stretches_[next_].line) {
      // The view of kept_ holds only during the call, as the buffer is cleared below.
      take_(next_, kept_, seen_);
      ++next_;
    }
    ++line_;
    seen_ = 0;
    kept_.clear();
  }

  const std::vector<LineStretch>& stretches_;
  const Take& take_;
  std::size_t next_ = 0;
  std::uint32_t line_ = 1;
  std::size_t seen_ = 0;  ///< bytes of the line read so far
  std::string kept_;
};

}  // namespace

void ReadLineStretches(const std::string& path, const std::vector<LineStretch>& stretches,
                       const std::function<void(std::size_t stretch, std::string_view bytes,
                                                std::size_t lineLength)>& take) {
  if (stretches.empty()) return;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                             &std::fclose);
  if (!file) return;
  StretchCollector collector(stretches, take);
  std::array<char, std::size_t{64} * 1024> buffer{};
  while (!collector.Done()) {
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
    if (got == 0) break;
    collector.Read(buffer.data(), got);
  }
  // After a read error the current line may be cut short, so it is not handed on.
  if (!std::ferror(file.get())) collector.Finish();
}

}  // namespace karvo::scan
