#include "scan/file_scanner.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "scan/byte_sources.h"
#include "scan/include_finder.h"
#include "scan/lexer.h"
#include "scan/rules.h"
#include "scan/statement_reader.h"

namespace karvo::scan {

namespace {

constexpr const char* kNotTextFailure = "not text";
constexpr const char* kNotTextMessage = "the file holds a NUL byte: it is not text and is skipped";
constexpr const char* kCommentOpenMessage = "comment not closed before the end of the file";
constexpr const char* kStringOpenMessage = "string not closed before the end of the file";

std::string NotFoundMessage(const std::string& member) {
  return "include member " + member + " not found";
}
std::string UnreadableMessage(const std::string& member, const std::string& reason) {
  return "include member " + member + " cannot be read: " + reason;
}
std::string LimitMessage(const std::string& member) {
  return "include member " + member + " not read: the file has read 1,000 members in place";
}
std::string FilesLimitMessage(const std::string& member) {
  return "include member " + member + " not read: the file has named 32,767 members";
}
std::string CycleMessage(const std::string& member) {
  return "include member " + member + " includes itself; it is not read again";
}

/// A file of the include stack: the file named, or a member read in place;
/// or a member still to be looked for, once the text before it has ended.
struct StackEntry {
  std::optional<IncludeRequest> pending;
  std::string includingPath;  ///< for a pending member: the file that includes it
  std::uint32_t file = 0;
  std::string identity;
  /// The bytes of a file read from disk, or those of a text held in memory.
  std::unique_ptr<FileBytes> bytes;
  std::unique_ptr<TextBytes> text;
  /// The text of a member, where the finder keeps it.
  std::shared_ptr<const MemberText> kept;
  std::unique_ptr<Lexer> lexer;
};

/// The tokens of a file and of the members it reads in place: a stack of
/// lexers, one per file being read.
class IncludeStack final : public TokenFeed {
 public:
  IncludeStack(const ScanSettings& settings, IncludeFinder& finder, FileScan& scan)
      : settings_(settings), scan_(scan), finder_(finder) {}

  /// Opens the file named for the scan; false when it cannot be read or is
  /// not text (FileScan::failure tells why).
  bool OpenFile(std::string path) {
    // Its identity is found with the first member, as most files include
    // none and the canonical path costs a system call per directory.
    StackEntry entry;
    scan_.files.push_back({std::move(path), 0, Margins{}});
    if (!OpenLexer(entry, scan_.files.front().path)) return false;
    stack_.push_back(std::move(entry));
    return true;
  }

  /// Opens a text held in memory as the file named for the scan; false when
  /// it is not text. The text must outlive the reading.
  bool OpenText(const std::string& path, std::string_view text) {
    StackEntry entry;
    scan_.files.push_back({path, 0, Margins{}});
    TextBytes surveyed(text);
    entry.text = std::make_unique<TextBytes>(text);
    if (!StartLexer(entry, SurveyFile(surveyed), *entry.text)) return false;
    stack_.push_back(std::move(entry));
    return true;
  }

  void Next(PlacedToken& token) override {
    while (!stack_.empty()) {
      StackEntry& top = stack_.back();
      if (top.pending) {
        OpenPendingMember();
        continue;
      }
      top.lexer->Next(token.token);
      token.file = top.file;
      if (token.token.kind != TokenKind::kEnd) return;
      FinishFile(top);
      stack_.pop_back();
    }
    token = PlacedToken{};
  }

  void Include(std::vector<IncludeRequest> members) override {
    const auto including = std::find_if(stack_.rbegin(), stack_.rend(),
                                        [](const StackEntry& e) { return !e.pending; });
    // An include statement cut short by the end of the text reads nothing.
    if (including == stack_.rend()) return;
    const std::string& path = scan_.files[including->file].path;
    for (auto member = members.rbegin(); member != members.rend(); ++member) {
      StackEntry entry;
      entry.pending = std::move(*member);
      entry.includingPath = path;
      stack_.push_back(std::move(entry));
    }
  }

 private:
  /// The index of the file in FileScan::files, a new record for one not
  /// read before.
  std::uint32_t FileIndex(const std::string& identity, const std::string& path) {
    const auto [it, added] =
        fileIndex_.try_emplace(identity, static_cast<std::uint32_t>(scan_.files.size()));
    if (added) scan_.files.push_back({path, 0, Margins{}});
    return it->second;
  }

  /// The member on top of the stack, when its turn has come: looked for,
  /// and read in place unless it is not found, is being read already, is
  /// an %XINCLUDE of a member read before, or the file has read the most
  /// members it may.
  void OpenPendingMember() {
    StackEntry entry = std::move(stack_.back());
    stack_.pop_back();
    const IncludeRequest& request = *entry.pending;
    scan::Include include{request.at, request.member, request.kind, std::nullopt};
    if (membersRead_ == kMostMembersRead) {
      TellLimit(include, LimitMessage(request.member));
      return;
    }
    const std::optional<std::string> path = finder_.Find(request.member, entry.includingPath);
    if (!path) {
      Record(include);
      Record(MakeFinding(RuleId::kIncludeNotFound, request.at, NotFoundMessage(request.member),
                         request.member));
      return;
    }
    KnowFileIdentity();
    entry.identity = finder_.MemberIdentityOf(*path);
    // A raw call holds the index of its file in 15 bits. Members read are
    // at most 1,000; only members that cannot be read, each named once,
    // take files past that.
    if (scan_.files.size() == RawCall::kMostFiles && fileIndex_.count(entry.identity) == 0) {
      TellLimit(include, FilesLimitMessage(request.member));
      return;
    }
    entry.file = FileIndex(entry.identity, *path);
    include.file = entry.file;
    Record(include);
    if (IsBeingRead(entry.identity)) {
      Record(MakeFinding(RuleId::kIncludeCycle, request.at, CycleMessage(request.member),
                         request.member));
      return;
    }
    const bool readBefore = read_.count(entry.identity) != 0;
    if (request.kind == IncludeKind::kXInclude && readBefore) return;
    if (!OpenMemberLexer(entry, *path)) return;
    ++membersRead_;
    read_.insert(entry.identity);
    entry.pending.reset();
    stack_.push_back(std::move(entry));
  }

  /// An include the file does not read as it has reached a limit, with a
  /// warning at the first.
  void TellLimit(const scan::Include& include, std::string message) {
    Record(include);
    if (!limitTold_) {
      Record(MakeFinding(RuleId::kIncludeLimit, include.at, std::move(message), include.member));
    }
    limitTold_ = true;
  }

  /// The identity of the file named, at the bottom of the stack while
  /// anything is read.
  void KnowFileIdentity() {
    StackEntry& file = stack_.front();
    if (!file.identity.empty()) return;
    file.identity = finder_.IdentityOf(scan_.files[0].path);
    fileIndex_.emplace(file.identity, 0);
  }

  bool IsBeingRead(const std::string& identity) const {
    return std::any_of(stack_.begin(), stack_.end(),
                       [&](const StackEntry& e) { return !e.pending && e.identity == identity; });
  }

  /// Surveys the file, then opens its lexer with the margins chosen for
  /// it. A file that cannot be read or is not text is not read: for the
  /// file named, FileScan::failure tells why; for a member, a finding.
  bool OpenLexer(StackEntry& entry, const std::string& path) {
    auto bytes = std::make_unique<FileBytes>(path);
    std::optional<FileSurvey> survey;
    if (bytes->Opened()) survey = SurveyFile(*bytes);
    if (!survey || bytes->Failed() || !bytes->Rewind()) {
      TellUnreadable(entry, bytes->Reason());
      return false;
    }
    if (!StartLexer(entry, *survey, *bytes)) return false;
    entry.bytes = std::move(bytes);
    return true;
  }

  /// Opens the lexer of a member over the text the finder keeps of it, or
  /// else over its file.
  bool OpenMemberLexer(StackEntry& entry, const std::string& path) {
    entry.kept = finder_.KeptText(path);
    if (entry.kept == nullptr) return OpenLexer(entry, path);
    entry.text = std::make_unique<TextBytes>(entry.kept->bytes);
    return StartLexer(entry, entry.kept->survey, *entry.text);
  }

  /// Opens the lexer of the entry's file over its bytes, as the survey of
  /// them tells; false for a file that is not text.
  bool StartLexer(StackEntry& entry, const FileSurvey& survey, ByteSource& bytes) {
    FileRecord& record = scan_.files[entry.file];
    record.lines = survey.lines;
    if (survey.hasNul) {
      Record(MakeFinding(RuleId::kNotText, {entry.file, 1, 1}, kNotTextMessage, record.path));
      if (entry.file == 0) scan_.failure = kNotTextFailure;
      return false;
    }
    record.margins = ChooseMargins(survey, settings_.margins, settings_.givenMargins);
    entry.lexer = std::make_unique<Lexer>(bytes, record.margins);
    return true;
  }

  void TellUnreadable(const StackEntry& entry, const std::string& reason) {
    if (entry.file == 0) {
      scan_.failure = reason;
      scan_.files.clear();
      return;
    }
    const IncludeRequest& request = *entry.pending;
    Record(MakeFinding(RuleId::kIncludeNotFound, request.at,
                       UnreadableMessage(request.member, reason), request.member));
  }

  /// At the end of a file's text: the comment or string left open there.
  void FinishFile(const StackEntry& entry) {
    if (entry.file == 0 && entry.bytes && entry.bytes->Failed()) {
      scan_.failure = entry.bytes->Reason();
    }
    const std::optional<OpenConstruct>& open = entry.lexer->Open();
    if (!open) return;
    const bool comment = open->kind == OpenConstruct::kComment;
    Record(MakeFinding(RuleId::kUnterminated, {entry.file, open->line, open->column},
                       comment ? kCommentOpenMessage : kStringOpenMessage,
                       scan_.files[entry.file].path));
  }

  /// Records an include or a finding once: a member read in several
  /// places gives its includes and their findings again at the same
  /// places. Three fuzzed files of 1.6 KB whose members include each
  /// other gave thousands of copies, which took 0.29 s to sort out.
  void Record(const scan::Include& include) {
    if (recordedIncludes_.emplace(include.at, include.member, include.kind, include.file).second) {
      scan_.includes.push_back(include);
    }
  }
  void Record(Finding finding) {
    if (recordedFindings_.emplace(finding.at, finding.rule, finding.message).second) {
      scan_.findings.push_back(std::move(finding));
    }
  }

  const ScanSettings& settings_;
  FileScan& scan_;
  IncludeFinder& finder_;
  std::set<std::tuple<Location, std::string, IncludeKind, std::optional<std::uint32_t>>>
      recordedIncludes_;
  std::set<std::tuple<Location, RuleId, std::string>> recordedFindings_;
  std::vector<StackEntry> stack_;
  /// Each file's index in FileScan::files, by its identity.
  std::map<std::string, std::uint32_t> fileIndex_;
  /// The members read in place so far, for %XINCLUDE.
  std::set<std::string> read_;
  /// Members that include each other again and again multiply a file's
  /// text: three files of 1.6 KB that the fuzz target made read their
  /// members 9,214 times, with 188,270 includes, in 0.4 s (36 s under the
  /// sanitizers). A file reads at most this many members in place.
  static constexpr std::size_t kMostMembersRead = 1000;
  static_assert(kMostMembersRead < RawCall::kMostFiles);
  std::size_t membersRead_ = 0;
  bool limitTold_ = false;
};

}  // namespace

FileScan ScanFile(std::string path, const ScanSettings& settings, IncludeFinder& finder,
                  std::shared_ptr<PackedStore> store) {
  FileScan scan;
  scan.store = std::move(store);
  IncludeStack stack(settings, finder, scan);
  std::vector<DeclaredNames> declared;
  if (stack.OpenFile(std::move(path))) declared = ReadStatements(stack, scan);
  FinishScan(scan, declared);
  return scan;
}

FileScan ScanText(const std::string& path, std::string_view text, const ScanSettings& settings,
                  IncludeFinder& finder) {
  FileScan scan;
  IncludeStack stack(settings, finder, scan);
  std::vector<DeclaredNames> declared;
  if (stack.OpenText(path, text)) declared = ReadStatements(stack, scan);
  FinishScan(scan, declared);
  return scan;
}

FileScan ScanFile(std::string path, const ScanSettings& settings) {
  IncludeFinder finder(settings.includeDirectories, settings.includeExtensions);
  return ScanFile(std::move(path), settings, finder);
}

}  // namespace karvo::scan
