// karvo-scan's reading and resolution over arbitrary bytes. The input is
// up to three files, split at the byte 0x1E (the first byte picks the
// margins): A.pli, B.pli and C.inc, which the others may include as C. The
// scan must not crash or hang, and its graph must hold together: every call
// site lies in its file, where its name stands (case-blind); every
// procedure ends at or after its line, and inside its parent where both
// stand in a file named for the scan; every target
// is a procedure one of whose names is the called name; a scan on one
// thread and one on three give the same graph, whether each scan is let go
// as it is resolved or kept, and resolved on one thread or three; and a
// graph whose findings are left out is the same but for them.

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "scan/file_scanner.h"
#include "scan/resolver.h"
#include "scan/scan_run.h"

namespace {

using namespace karvo::scan;

void Expect(bool holds) {
  if (!holds) __builtin_trap();
}

// One directory for the whole run, written anew for every input, and
// removed when the run ends (a run of many workers made one each).
class RunDirectory {
 public:
  RunDirectory() {
    std::string name = (std::filesystem::temp_directory_path() / "karvo-scan-fuzz.XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) std::abort();
    path_ = name;
  }
  ~RunDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  RunDirectory(const RunDirectory&) = delete;
  RunDirectory& operator=(const RunDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

const std::filesystem::path& Directory() {
  static const RunDirectory directory;
  return directory.Path();
}

std::vector<std::string> SplitFiles(std::string_view bytes) {
  std::vector<std::string> files;
  while (files.size() < 2) {
    const std::size_t cut = bytes.find('\x1e');
    if (cut == std::string_view::npos) break;
    files.emplace_back(bytes.substr(0, cut));
    bytes.remove_prefix(cut + 1);
  }
  files.emplace_back(bytes);
  return files;
}

// The line's bytes, without its line end; empty past the last line.
std::string_view LineOf(std::string_view text, std::uint32_t line) {
  for (std::uint32_t n = 1; n < line; ++n) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return {};
    text.remove_prefix(end + 1);
  }
  const std::size_t end = text.find('\n');
  return text.substr(0, end);
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsPlainName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

void ExpectAWellFormedGraph(const Graph& graph, const std::map<std::string, std::string>& text) {
  for (const CallSite& call : graph.calls) {
    Expect(call.at.file < graph.files.size());
    const FileRecord& file = graph.files[call.at.file];
    Expect(call.at.line >= 1 && call.at.line <= std::max<std::uint32_t>(file.lines, 1));
    const auto bytes = text.find(file.path);
    Expect(bytes != text.end());
    const std::string_view line = LineOf(bytes->second, call.at.line);
    Expect(call.at.column >= 1 && call.at.column <= line.size() + 1);
    // A name of letters and digits stands there whole; a qualified name
    // begins with its first part; a program name in a literal may go on
    // over the line's end, as a string does.
    const std::string_view called = graph.NameOf(call);
    const std::string_view name = called.substr(0, called.find('.'));
    if (IsPlainName(name)) {
      // Within the right margin: a literal's text goes on in the next line.
      const std::string_view read =
          file.margins.right == 0 ? line : line.substr(0, file.margins.right);
      const std::string_view there =
          read.substr(std::min<std::size_t>(call.at.column - 1, read.size()), name.size());
      const bool literal = call.kind == CallKind::kCicsLink || call.kind == CallKind::kCicsXctl;
      Expect(there.size() == name.size() || literal);
      for (std::size_t i = 0; i < there.size(); ++i) Expect(Upper(there[i]) == name[i]);
    }
    if (call.target) {
      Expect(*call.target < graph.procedures.size());
      const Procedure& target = graph.procedures[*call.target];
      const bool named = target.name == called ||
                         std::any_of(target.entries.begin(), target.entries.end(),
                                     [&](const Entry& entry) { return entry.name == called; });
      Expect(named);
    }
    if (call.caller) Expect(*call.caller < graph.procedures.size());
  }
  // A member's text is joined in place wherever it is included, so a block
  // it leaves open may hold what a later reading of it opens: there a parent
  // may begin after its child, and only the files named are checked.
  std::vector<bool> member(graph.files.size(), false);
  for (const Include& include : graph.includes) {
    if (include.file) member[*include.file] = true;
  }
  for (const Procedure& procedure : graph.procedures) {
    Expect(procedure.endLine >= procedure.at.line);
    if (!procedure.parent) continue;
    Expect(*procedure.parent < graph.procedures.size());
    const Procedure& parent = graph.procedures[*procedure.parent];
    if (parent.at.file != procedure.at.file || member[procedure.at.file]) continue;
    Expect(parent.at < procedure.at || parent.at == procedure.at);
    Expect(procedure.endLine <= parent.endLine);
  }
}

// What two scans of the same files must agree on, field by field (the JSON
// writer would say the same, at many times the cost).
bool SameGraph(const Graph& a, const Graph& b) {
  const auto sameCalls = [&](const CallSite& x, const CallSite& y) {
    return x.caller == y.caller && a.NameOf(x) == b.NameOf(y) && x.kind == y.kind &&
           x.resolution == y.resolution && x.basis == y.basis && x.target == y.target &&
           x.at == y.at;
  };
  const auto sameProcedures = [](const Procedure& x, const Procedure& y) {
    return x.name == y.name && x.entries.size() == y.entries.size() && x.at == y.at &&
           x.endLine == y.endLine && x.parent == y.parent && x.external == y.external &&
           x.main == y.main;
  };
  const auto sameFindings = [](const Finding& x, const Finding& y) {
    return x.rule == y.rule && x.at == y.at && x.message == y.message;
  };
  const auto sameFiles = [](const FileRecord& x, const FileRecord& y) {
    return x.path == y.path && x.lines == y.lines && x.margins.left == y.margins.left &&
           x.margins.right == y.margins.right;
  };
  return std::equal(a.calls.begin(), a.calls.end(), b.calls.begin(), b.calls.end(), sameCalls) &&
         std::equal(a.procedures.begin(), a.procedures.end(), b.procedures.begin(),
                    b.procedures.end(), sameProcedures) &&
         std::equal(a.findings.begin(), a.findings.end(), b.findings.begin(), b.findings.end(),
                    sameFindings) &&
         std::equal(a.files.begin(), a.files.end(), b.files.begin(), b.files.end(), sameFiles) &&
         a.includes.size() == b.includes.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  ScanSettings settings;
  settings.margins = data[0] % 3 == 0   ? MarginsChoice::kAuto
                     : data[0] % 3 == 1 ? MarginsChoice::kFree
                                        : MarginsChoice::kGiven;
  settings.givenMargins = Margins{2, 72};
  const std::vector<std::string> pieces =
      SplitFiles(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  static const char* const kNames[] = {"A.pli", "B.pli", "C.inc"};
  std::vector<std::string> paths;
  std::map<std::string, std::string> text;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string path = (Directory() / kNames[i]).generic_string();
    const std::string bytes = i < pieces.size() ? pieces[i] : std::string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    text[path] = bytes;
    if (i < 2) paths.push_back(path);
  }
  // Two scans, on one thread and on three. The scan on three is resolved on
  // three threads and let go as it is resolved; the one on one thread is
  // kept for a resolving on one thread, as the language server keeps scans,
  // then resolved again and let go, with its findings left out.
  std::vector<FileScan> onOne = ScanFiles(paths, settings, 1);
  const Graph graph = ResolveGraph(ScanFiles(paths, settings, 3), 3);
  ExpectAWellFormedGraph(graph, text);
  std::vector<const FileScan*> kept;
  kept.reserve(onOne.size());
  for (const FileScan& scan : onOne) kept.push_back(&scan);
  Expect(SameGraph(graph, ResolveGraph(kept, 1)));
  // Left out, the findings take nothing else with them.
  Graph withoutFindings = graph;
  withoutFindings.findings.clear();
  Expect(SameGraph(withoutFindings, ResolveGraph(std::move(onOne), 1, GraphFindings::kLeftOut)));
  return 0;
}
