// karvo_lsp_bench SERVER DIRECTORY [EDITS]
//
// Drives the language server SERVER through its protocol over a workspace
// of PL/I files in DIRECTORY, as an editor would, and prints what it took:
// - index: from `initialized` to the first answer about the open document
//   (its documentSymbol), and to the first definition of a call of another
//   file's procedure, which needs the whole workspace read;
// - EDITS keystrokes (default 100) in the open document, each adding or
//   removing a line with a call: from writing the didChange to reading the
//   document's publishDiagnostics, and then a definition request on a call
//   of a procedure of another file, median and worst;
// - the server's peak memory (VmHWM) once the index is made and at the end,
//   with the workspace's call sites, and bytes per call site beyond 64 MiB.
// The document edited is the first file, in byte order, that holds a call
// of a procedure of another file with CALL first on its line (a file of the
// workspace, not a member it includes).

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "lsp/byte_input.h"
#include "lsp/message_reader.h"
#include "lsp/message_writer.h"
#include "lsp/uri.h"
#include "scan/file_scanner.h"
#include "scan/path_walk.h"
#include "scan/resolver.h"
#include "scan/scan_options.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int kBadUse = 2;
constexpr int kFailed = 1;
constexpr const char* kEditLine = " CALL BENCH_EDIT;\n";
/// How long an answer or a notification is waited for: the first index of
/// a large workspace may take seconds.
constexpr std::chrono::milliseconds kPatience{60000};
/// A server that publishes no diagnostics is told from one that is slow.
constexpr std::chrono::milliseconds kDiagnosticsPatience{5000};

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

/// The server's standard output, as the message reader reads it.
class PipeInput : public karvo::lsp::ByteInput {
 public:
  explicit PipeInput(int fd) : fd_(fd) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    const ssize_t count = ::read(fd_, buffer, size);
    return count > 0 ? static_cast<std::size_t>(count) : 0;
  }

 private:
  int fd_;
};

/// A server started with pipes for its standard input and output; its
/// standard error is that of the bench.
class Server {
 public:
  explicit Server(const std::string& program) {
    int toServer[2];
    int fromServer[2];
    if (::pipe(toServer) != 0 || ::pipe(fromServer) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toServer[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromServer[1], 1);
    posix_spawn_file_actions_addclose(&actions, toServer[1]);
    posix_spawn_file_actions_addclose(&actions, fromServer[0]);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(toServer[0]);
    ::close(fromServer[1]);
    input_ = ::fdopen(toServer[1], "w");
    output_ = fromServer[0];
    pipe_ = PipeInput(output_);
    readerThread_ = std::thread([this] { ReadMessages(); });
  }

  bool Started() const { return pid_ > 0 && input_ != nullptr; }

  void Send(const json& message) {
    std::ostringstream framed;
    karvo::lsp::WriteMessage(framed, message);
    const std::string bytes = framed.str();
    std::fwrite(bytes.data(), 1, bytes.size(), input_);
    std::fflush(input_);
  }

  int Request(const std::string& method, const json& params) {
    Send({{"jsonrpc", "2.0"}, {"id", nextId_}, {"method", method}, {"params", params}});
    return nextId_++;
  }

  void Notify(const std::string& method, const json& params) {
    Send({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
  }

  /// The answer to request id; what comes before it is passed over, and a
  /// request of the server is answered with null.
  std::optional<json> AnswerTo(int id) {
    return Await(
        [&](const json& m) { return m.value("id", json()) == id && !m.contains("method"); },
        kPatience);
  }

  /// The next diagnostics published for the document of that URI.
  std::optional<json> DiagnosticsOf(const std::string& uri) {
    return Await(
        [&](const json& m) {
          return m.value("method", "") == "textDocument/publishDiagnostics" &&
                 m["params"].value("uri", "") == uri;
        },
        kDiagnosticsPatience);
  }

  /// The server's peak resident memory, in KiB.
  long PeakKib() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
  }

  int Stop() {
    AnswerTo(Request("shutdown", nullptr));
    Notify("exit", nullptr);
    std::fclose(input_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    readerThread_.join();
    ::close(output_);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  /// The first message that is wanted, within the time given; what comes
  /// before it is passed over, and a request of the server is answered
  /// with null.
  template <typename Wanted>
  std::optional<json> Await(const Wanted& wanted, std::chrono::milliseconds patience) {
    const Clock::time_point deadline = Clock::now() + patience;
    while (std::optional<json> message = NextMessage(deadline)) {
      if (message->contains("method") && message->contains("id")) {
        Send({{"jsonrpc", "2.0"}, {"id", (*message)["id"]}, {"result", nullptr}});
        continue;
      }
      if (wanted(*message)) return message;
    }
    return std::nullopt;
  }

  /// The next message the server sent, waited for until the deadline.
  std::optional<json> NextMessage(Clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mutex_);
    arrived_.wait_until(lock, deadline, [&] { return !messages_.empty() || ended_; });
    if (messages_.empty()) return std::nullopt;
    json message = std::move(messages_.front());
    messages_.pop_front();
    return message;
  }

  /// Reads the server's messages as they come, on a thread of its own, so
  /// that waiting for one that never comes can end.
  void ReadMessages() {
    for (std::string body; reader_.Next(&body);) {
      json message = json::parse(body, nullptr, false);
      if (message.is_discarded()) continue;
      const std::lock_guard<std::mutex> lock(mutex_);
      messages_.push_back(std::move(message));
      arrived_.notify_one();
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
    arrived_.notify_one();
  }

  pid_t pid_ = -1;
  std::FILE* input_ = nullptr;
  int output_ = -1;
  PipeInput pipe_{-1};
  karvo::lsp::MessageReader reader_{pipe_};
  int nextId_ = 1;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<json> messages_;
  bool ended_ = false;
  std::thread readerThread_;
};

/// The document the bench edits and the call it asks about.
struct Target {
  std::string path;
  std::string text;
  std::uint32_t line = 0;     ///< of the call, from 0
  std::uint32_t column = 0;   ///< of its name, bytes from 0
  std::size_t callSites = 0;  ///< of the whole workspace
};

std::optional<Target> FindTarget(const std::string& directory) {
  const karvo::scan::WalkResult walk =
      karvo::scan::WalkPaths({directory}, karvo::scan::ScanOptions{}.extensions);
  const karvo::scan::ScanSettings settings;
  karvo::scan::IncludeFinder finder(settings.includeDirectories, settings.includeExtensions);
  std::vector<karvo::scan::FileScan> scans;
  for (const std::string& path : walk.files) {
    scans.push_back(karvo::scan::ScanFile(path, settings, finder));
  }
  const karvo::scan::Graph graph = karvo::scan::ResolveGraph(std::move(scans));
  for (const karvo::scan::CallSite& call : graph.calls) {
    const bool ofAnotherFile = call.resolution == karvo::scan::Resolution::kSet && call.targetAt &&
                               call.targetAt->file != call.at.file;
    if (call.kind != karvo::scan::CallKind::kCall || !ofAnotherFile ||
        call.form.Lead() != karvo::scan::CallLead::kLineStart) {
      continue;
    }
    const std::string& path = graph.files[call.at.file].path;
    if (!std::binary_search(walk.files.begin(), walk.files.end(), path)) continue;
    return Target{path, ReadFile(path), call.at.line - 1, call.at.column - 1, graph.calls.size()};
  }
  return std::nullopt;
}

json Position(std::uint32_t line, std::uint32_t column) {
  return {{"line", line}, {"character", column}};
}

json Document(const std::string& uri) { return {{"uri", uri}}; }

/// The keystroke of edit n: even ones add the line with the call before the
/// target's line, odd ones take it away again.
json Edit(const Target& target, int version, int n) {
  const json start = Position(target.line, 0);
  const bool adding = n % 2 == 0;
  const json end = adding ? start : Position(target.line + 1, 0);
  return {{"textDocument", {{"uri", karvo::lsp::UriOfPath(target.path)}, {"version", version}}},
          {"contentChanges", json::array({{{"range", {{"start", start}, {"end", end}}},
                                           {"text", adding ? kEditLine : ""}}})}};
}

struct Figures {
  std::vector<double> times;
  void Add(double ms) { times.push_back(ms); }
  double Median() {
    std::sort(times.begin(), times.end());
    return times.empty() ? 0 : times[times.size() / 2];
  }
  double Worst() const { return times.empty() ? 0 : *std::max_element(times.begin(), times.end()); }
};

void PrintFigure(const char* what, Figures& figures) {
  std::printf("%-40s median %8.2f ms, worst %8.2f ms (%zu)\n", what, figures.Median(),
              figures.Worst(), figures.times.size());
}

/// Peak memory in MiB, and what it takes beyond 64 MiB per call site.
void PrintMemory(const char* what, long kib, std::size_t callSites) {
  const double beyond = static_cast<double>(kib) * 1024 - 64.0 * 1024 * 1024;
  std::printf("%-40s %8.1f MiB", what, static_cast<double>(kib) / 1024);
  if (beyond <= 0 || callSites == 0) {
    std::printf(", within 64 MiB\n");
  } else {
    std::printf(", %.0f bytes per call site beyond 64 MiB\n",
                beyond / static_cast<double>(callSites));
  }
}

int Run(const std::string& program, const std::string& directory, int edits) {
  const std::optional<Target> target = FindTarget(directory);
  if (!target) {
    std::cerr << "karvo_lsp_bench: no file of " << directory << " calls another's procedure\n";
    return kFailed;
  }
  Server server(program);
  if (!server.Started()) {
    std::cerr << "karvo_lsp_bench: cannot start " << program << '\n';
    return kFailed;
  }
  const std::string uri = karvo::lsp::UriOfPath(target->path);
  const json capabilities = {{"general", {{"positionEncodings", {"utf-8"}}}},
                             {"textDocument", {{"publishDiagnostics", json::object()}}}};
  server.AnswerTo(server.Request("initialize", {{"processId", nullptr},
                                                {"rootUri", karvo::lsp::UriOfPath(directory)},
                                                {"capabilities", capabilities}}));
  const Clock::time_point started = Clock::now();
  server.Notify("initialized", json::object());
  server.Notify("textDocument/didOpen",
                {{"textDocument",
                  {{"uri", uri}, {"languageId", "pli"}, {"version", 1}, {"text", target->text}}}});
  server.AnswerTo(server.Request("textDocument/documentSymbol", {{"textDocument", Document(uri)}}));
  const double firstAnswer = MillisecondsSince(started);
  const json at = {{"textDocument", Document(uri)},
                   {"position", Position(target->line, target->column)}};
  // Until the index is made, the call of another file's procedure has no
  // definition: asked again until it has.
  std::optional<json> definition;
  do {
    definition = server.AnswerTo(server.Request("textDocument/definition", at));
  } while (definition && (*definition)["result"].is_null() &&
           MillisecondsSince(started) < kPatience.count());
  const double indexed = MillisecondsSince(started);
  if (!definition || (*definition)["result"].is_null()) {
    std::cerr << "karvo_lsp_bench: no definition of the call at " << target->path << ':'
              << target->line + 1 << ':' << target->column + 1 << '\n';
    server.Stop();
    return kFailed;
  }
  const long peakKib = server.PeakKib();

  Figures diagnostics;
  Figures definitions;
  bool published = true;
  for (int n = 0; n < edits; ++n) {
    const Clock::time_point typed = Clock::now();
    server.Notify("textDocument/didChange", Edit(*target, n + 2, n));
    if (published) {
      published = server.DiagnosticsOf(uri).has_value();
      if (published) diagnostics.Add(MillisecondsSince(typed));
    }
    // After an added line the call stands one line further down.
    const json moved = {
        {"textDocument", Document(uri)},
        {"position", Position(target->line + (n % 2 == 0 ? 1 : 0), target->column)}};
    const Clock::time_point asked = Clock::now();
    server.AnswerTo(server.Request("textDocument/definition", moved));
    definitions.Add(MillisecondsSince(asked));
  }
  const long endKib = server.PeakKib();
  const int status = server.Stop();

  std::printf("workspace: %s, call sites %zu, edited %s:%u\n", directory.c_str(), target->callSites,
              target->path.c_str(), target->line + 1);
  std::printf("%-40s %8.2f ms\n", "first answer for the open document", firstAnswer);
  std::printf("%-40s %8.2f ms\n", "whole workspace indexed (definition)", indexed);
  if (published) {
    PrintFigure("didChange to publishDiagnostics", diagnostics);
  } else {
    std::printf("%-40s none published\n", "didChange to publishDiagnostics");
  }
  PrintFigure("definition after an edit", definitions);
  PrintMemory("peak memory after index", peakKib, target->callSites);
  PrintMemory("peak memory at the end", endKib, target->callSites);
  std::printf("%-40s %d\n", "exit status", status);
  return status == 0 ? 0 : kFailed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::cerr << "usage: karvo_lsp_bench SERVER DIRECTORY [EDITS]\n";
    return kBadUse;
  }
  const int edits = argc == 4 ? std::atoi(argv[3]) : 100;
  if (edits < 0) {
    std::cerr << "karvo_lsp_bench: EDITS must be a count\n";
    return kBadUse;
  }
  try {
    return Run(argv[1], argv[2], edits);
  } catch (const std::exception& error) {
    // A message of the server that is not what the protocol says it is.
    std::cerr << "karvo_lsp_bench: " << error.what() << '\n';
    return kFailed;
  }
}
