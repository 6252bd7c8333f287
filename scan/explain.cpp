/*
 * Explains where a karvo report departs from the scanned call graph. For each row of the report it
 * finds the source file, reads it again the way karvo does, and pairs the CALLs karvo records with
 * the graph's call sites; what stays unpaired or is counted differently becomes a note at its
 * place in the source. The state of one source is replaced at the next row, while notes, failures
 * and column names gather over the whole report. Files without a row and names merged into one
 * column come last, since they need all rows done.
 */
#include "scan/explain.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>

#include "analysis/statement_scanner.h"
#include "scan/karvo_reading.h"

namespace karvo::scan {
namespace {

/// karvo scans the columns up to this one of each record.
constexpr std::size_t kScannedColumns = 72;
/// karvo compares and shows the called names by this many characters.
constexpr std::size_t kColumnWidth = 8;

// Changes the letters a to z only, so other bytes stay as they are and the result does not depend
// on the locale.
std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool HasLowerCase(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Without a '/' the search gives npos, and npos + 1 is 0, so the whole path is the name.
std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// The remainder must have at most five digits, or 5 - digits.size() would wrap around. A remainder
// of 42 gives 00042.
std::string FiveDigits(std::uint32_t number) {
  std::string digits = std::to_string(number % kLineNumberModulus);
  return std::string(5 - digits.size(), '0') + digits;
}

/// "A", "A and B", "A, B and C".
std::string Enumeration(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

/// Whether the name the report's row gives is that of the file: the whole
/// file name its TAG row gives (its start, when cut), else the name up to
/// its first '.', as karvo keeps it, 8 characters.
bool NamesFile(const view::Source& row, std::string name, bool caseBlind) {
  std::string wanted = row.fileName.empty() ? row.stem : row.fileName;
  // A blank ends the name just as a '.' does: PAY MAIN.pli is compared as PAY, and ACCOUNT01.pli
  // as ACCOUNT0.
  if (row.fileName.empty()) name = name.substr(0, name.find_first_of(". ")).substr(0, kColumnWidth);
  if (caseBlind) {
    name = Upper(name);
    wanted = Upper(wanted);
  }
  if (!row.fileName.empty() && row.fileNameShown == view::Shown::kStart) {
    // A cut file name can only be compared as a start, so several files may fit it; FileOfRow then
    // takes the first one that is still free.
    return name.compare(0, wanted.size(), wanted) == 0;
  }
  return name == wanted;
}

/// The report's column of a name karvo counts: its first 8 characters,
/// quotes removed, as karvo enters it.
std::string ColumnOf(const Text<32>& word) {
  // The quotes go before the cut to 8 characters, so they take no room: 'PAYSUB01' in quotes still
  // gives PAYSUB01.
  return std::string(Text<kColumnWidth>(RemoveQuotes(word).View()).Trimmed());
}

/// Whether karvo's word after CALL names the called name: karvo's words end
/// at '.', '(' and ';' and keep their case and 32 characters.
bool SameName(std::string_view word, std::string_view name) {
  std::string_view called = name;
  called = called.substr(0, called.find('.')).substr(0, Text<32>::kWidth);
  // Only karvo's word is put in upper case; the graph's name is compared as it stands. For the
  // name PGM.V the part compared is PGM.
  return Upper(word) == called;
}

/// A CALL that karvo records, with what the graph has at its place.
struct KarvoCall {
  // Points into reading_.calls, so it holds only until the next source is read.
  const KarvoRecord* record = nullptr;
  std::string word;  ///< the word after CALL, as written
  // Whether the report counts the call: its word is not blank without its quotes, and karvo does
  // not take it for a procedure of the source.
  bool counted = false;
  std::string column;
  std::optional<std::size_t> site;  ///< the call site of the graph it is
};

// What the scanner finds where karvo counts a CALL that is no call site of the graph. NotCodeText
// puts it into words.
enum class NotCode : std::uint8_t { kComment, kString, kCode, kOutsideMargins };

// Does the work for one report. It keeps references to the report, its path, the graph and the
// opener, which must all outlive it, and it serves for one call of Explain, which moves the result
// out.
class Explainer {
 public:
  Explainer(const view::Report& report, const std::string& reportPath, const Graph& graph,
            const OpenBytes& open)
      : report_(report), reportPath_(reportPath), graph_(graph), open_(open) {}

  Explanation Explain() {
    const std::vector<bool> members = MembersRead();
    // Marks the files already given to a row, so that two rows with the same name go to two
    // different files.
    std::vector<bool> explained(graph_.files.size(), false);
    for (std::size_t row = 0; row < report_.sources.size(); ++row) {
      const std::optional<std::uint32_t> file = FileOfRow(report_.sources[row], members, explained);
      if (!file) {
        result_.failures.push_back(
            {reportPath_,
             "the report's source " + report_.sources[row].stem + " is none of the files scanned"});
        continue;
      }
      // Marked before the file is read, so a file that cannot be read is listed as a failure and
      // not also as a file without a row.
      explained[*file] = true;
      ExplainRow(row, *file);
    }
    NoteFilesWithoutRow(members, explained);
    NoteMergedNames();
    // Notes are gathered kind by kind; sorting by all four fields puts them in source order and
    // makes the output the same on each run.
    std::sort(result_.notes.begin(), result_.notes.end(), [](const auto& a, const auto& b) {
      return std::tie(a.path, a.line, a.column, a.message) <
             std::tie(b.path, b.line, b.column, b.message);
    });
    // A member is not moved on return by itself, hence the explicit move; result_ is spent
    // afterwards.
    return std::move(result_);
  }

 private:
  /// The files that are read in place where another includes them.
  std::vector<bool> MembersRead() const {
    std::vector<bool> members(graph_.files.size(), false);
    for (const Include& include : graph_.includes) {
      if (include.file) members[*include.file] = true;
    }
    return members;
  }

  /// The file of the graph that the report's row is, by its name as it
  /// stands, else with case ignored; none when no file not yet taken is.
  std::optional<std::uint32_t> FileOfRow(const view::Source& row, const std::vector<bool>& members,
                                         const std::vector<bool>& taken) const {
    // The exact pass goes over all files before case is ignored. With pay.pli listed ahead of
    // PAY.pli, a row PAY still takes PAY.pli.
    for (const bool caseBlind : {false, true}) {
      for (std::uint32_t f = 0; f < graph_.files.size(); ++f) {
        if (members[f] || taken[f]) continue;
        if (NamesFile(row, BaseName(graph_.files[f].path), caseBlind)) return f;
      }
    }
    return std::nullopt;
  }

  /// The file and every member read in place within its text.
  std::vector<bool> TextOf(std::uint32_t file) const {
    std::vector<bool> text(graph_.files.size(), false);
    text[file] = true;
    // Repeats until a round adds nothing, because the includes may stand in any order: if B's
    // include of C is listed before A's include of B, the first round adds B and the second C.
    // Files that include each other do no harm, since a file is added once.
    for (bool grew = true; grew;) {
      grew = false;
      for (const Include& include : graph_.includes) {
        if (include.file && text[include.at.file] && !text[*include.file]) {
          text[*include.file] = true;
          grew = true;
        }
      }
    }
    return text;
  }

  void Note(std::uint32_t file, std::uint32_t line, std::uint32_t column, std::string message) {
    result_.notes.push_back({graph_.files[file].path, line, column, std::move(message)});
  }

  // --- One source -----------------------------------------------------------

  void ExplainRow(std::size_t row, std::uint32_t file) {
    const std::string& path = graph_.files[file].path;
    const std::unique_ptr<ByteSource> first = open_(path);
    const std::unique_ptr<ByteSource> second = open_(path);
    // lines_ and calls_ point into reading_, so this assignment ends their use; both are built
    // anew below before anything looks at them.
    reading_ = ReadAsKarvo(*first, *second, LinesOfInterest(file));
    if (reading_.failed) {
      result_.failures.push_back({path, "could not be read again"});
      return;
    }
    // Set only once the reading has succeeded. The steps below rely on file_, text_ and lines_ all
    // being of the same source.
    file_ = file;
    text_ = TextOf(file);
    lines_.clear();
    for (const KarvoLine& line : reading_.lines) lines_[line.line] = &line;
    // Has to come before the notes, which all work from calls_ and siteCall_.
    MatchCalls();
    NoteColumnsOfOwnProcedures();
    NoteMissedCalls();
    NoteCountedNonCalls();
    NoteTagLines(row);
    NoteStaleRow(row);
    // Copies the names and their places out of calls_, since NoteMergedNames needs them after
    // later sources have replaced it.
    GatherColumnNames();
  }

  /// The lines of the file's call sites and procedure statements.
  std::vector<std::uint32_t> LinesOfInterest(std::uint32_t file) const {
    // The notes quote these lines or check their case and columns later, so a line left out here
    // could not be looked up in lines_. The keyword's line is added apart from the label's, as the
    // two may differ.
    std::vector<std::uint32_t> lines;
    for (const CallSite& call : graph_.calls) {
      if (call.at.file == file) lines.push_back(call.at.line);
    }
    for (const Procedure& procedure : graph_.procedures) {
      if (procedure.at.file == file) lines.push_back(procedure.at.line);
      if (procedure.form.keyword.file == file) lines.push_back(procedure.form.keyword.line);
    }
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
  }

  /// Pairs each CALL karvo records with the CALL statement of the graph at
  /// its line whose name its word is, in the order of both.
  void MatchCalls() {
    calls_.clear();
    std::map<std::uint32_t, std::vector<std::size_t>> sitesOfLine;
    for (std::size_t s = 0; s < graph_.calls.size(); ++s) {
      const CallSite& site = graph_.calls[s];
      // Other kinds of call, and a CALL whose name follows on a later line, stay unpaired on
      // purpose; MissReasons has a reason of its own for each.
      if (site.at.file == file_ && site.kind == CallKind::kCall && !site.form.NameOnLaterLine()) {
        sitesOfLine[site.at.line].push_back(s);
      }
    }
    siteCall_.assign(graph_.calls.size(), std::nullopt);
    // reading_.calls and the call list run in step: entry k of both is the same CALL, one giving
    // its place and the other its word.
    for (std::size_t k = 0; k < reading_.calls.size(); ++k) {
      const Text<32>& word = reading_.lists.callList[k].calleeName;
      if (word.IsBlank()) continue;
      KarvoCall call;
      call.record = &reading_.calls[k];
      call.word = std::string(word.Trimmed());
      // Both tests matter: a word karvo holds for a local procedure gets no column, and neither
      // does one that is blank once its quotes are gone.
      call.counted = !IsLocalProcedure(reading_.lists, word) && !RemoveQuotes(word).IsBlank();
      call.column = ColumnOf(word);
      for (const std::size_t s : sitesOfLine[call.record->line]) {
        // A site is taken once. If a line calls A twice and karvo records one CALL there, the
        // first site is paired and the second stays free, to be noted as missed.
        if (!siteCall_[s] && SameName(call.word, graph_.NameOf(graph_.calls[s]))) {
          call.site = s;
          // This is the index the call receives from the push_back below, so nothing may be added
          // to calls_ in between.
          siteCall_[s] = calls_.size();
          break;
        }
      }
      calls_.push_back(std::move(call));
    }
  }

  /// Whether the call leaves the source as karvo means it: to a procedure
  /// of another file, or out of the scanned code.
  bool LeavesSource(const CallSite& call) const {
    // An internal call stays inside. One resolved in the scanned set leaves unless its target lies
    // in this file or in a member read within it; every other call leaves.
    if (call.resolution == Resolution::kInternal) return false;
    if (call.resolution != Resolution::kSet || !call.target) return true;
    return !text_[graph_.procedures[*call.target].at.file];
  }

  // --- Columns that are the source's own procedures ---------------------------

  void NoteColumnsOfOwnProcedures() {
    for (const KarvoCall& call : calls_) {
      if (!call.counted || !call.site) continue;
      const CallSite& site = graph_.calls[*call.site];
      // What remains is a call karvo counts as external although its target is part of the
      // source's own text.
      if (LeavesSource(site) || !site.target || !site.targetAt) continue;
      // The set lasts over all rows, so a procedure in a member that two sources include is noted
      // once per column, not once per source.
      if (!noted_
               .insert(
                   {call.column, site.targetAt->file, site.targetAt->line, site.targetAt->column})
               .second) {
        continue;
      }
      const Procedure& procedure = graph_.procedures[*site.target];
      const std::string kind = procedure.external ? "the procedure " : "the internal procedure ";
      const std::string owner = procedure.external ? " of this source" : "";
      std::string what;
      // The target's place tells its sort: the procedure's own place, another label ahead of the
      // PROC keyword, or else an ENTRY after it.
      if (*site.targetAt == procedure.at) {
        what.append(kind).append(procedure.name).append(owner);
      } else if (*site.targetAt < procedure.form.keyword) {
        what.append(kind).append(procedure.name).append(owner).append(", by its label ");
        what += graph_.NameOf(site);
      } else {
        what.append("the entry ").append(graph_.NameOf(site)).append(" of ").append(kind);
        what.append(procedure.name).append(owner);
      }
      std::string note = "column ";
      note.append(call.column).append(" is ").append(what).append(" (");
      note.append(ProcedureReasons(procedure, *site.targetAt, call.word));
      note += "), not an external call";
      // The note stands at the declaration, not at the call, because the way it is written is what
      // the reasons are about.
      Note(site.targetAt->file, site.targetAt->line, site.targetAt->column, std::move(note));
    }
  }

  /// Why karvo took no declaration of the name at that place.
  std::string ProcedureReasons(const Procedure& procedure, const Location& at,
                               const std::string& word) const {
    // Checked first, since the form of a declaration does not matter in a member that karvo does
    // not read.
    if (at.file != file_) {
      return "declared in the included member " + graph_.files[at.file].path +
             ", which karvo does not read";
    }
    if (!(at == procedure.at)) {
      return at < procedure.form.keyword ? "karvo takes only the label before PROC"
                                         : "an ENTRY statement, which karvo does not read";
    }
    // Every point of the form that applies is listed, since changing just one may not be enough.
    // PAY: PROCEDURE; starting in column 1 gives "written 'PROCEDURE' and label in column 1".
    std::vector<std::string> reasons;
    const ProcedureForm& form = procedure.form;
    if (form.Has(ProcedureForm::kProcedureWord)) reasons.emplace_back("written 'PROCEDURE'");
    if (KeywordInLowerCase(form)) reasons.emplace_back("in lower case");
    if (at.column == 1) reasons.emplace_back("label in column 1");
    if (form.Has(ProcedureForm::kBlankBeforeColon))
      reasons.emplace_back("a blank before the colon");
    if (form.Has(ProcedureForm::kNoBlankAfterColon))
      reasons.emplace_back("no blank after the colon");
    if (form.Has(ProcedureForm::kSeveralLabels)) reasons.emplace_back("more than one label");
    if (form.keyword.line != at.line) reasons.emplace_back("the label on a line of its own");
    if (form.Has(ProcedureForm::kAfterOtherCode)) {
      reasons.emplace_back("other code before it on its line");
    }
    // Nothing in the form explains it, so the names karvo did declare are looked at, and after
    // them the words it read on the line.
    if (reasons.empty()) reasons.push_back(DeclaredOtherwise(word, at.line));
    return Enumeration(reasons);
  }

  bool KeywordInLowerCase(const ProcedureForm& form) const {
    const auto line = lines_.find(form.keyword.line);
    if (form.keyword.file != file_ || line == lines_.end()) return false;
    // The length of PROCEDURE or of PROC. One small letter within it is enough, so Proc counts as
    // lower case too.
    const std::size_t length = form.Has(ProcedureForm::kProcedureWord) ? 9 : 4;
    const std::string& text = line->second->text;
    // Column 0 would wrap around in the subtraction below, and a start past the end of the text
    // would make substr throw.
    if (form.keyword.column == 0 || form.keyword.column > text.size()) return false;
    return HasLowerCase(std::string_view(text).substr(form.keyword.column - 1, length));
  }

  /// Why a declaration karvo should have seen as written did not make the
  /// name local: karvo declared it in another case, or read the line so.
  std::string DeclaredOtherwise(const std::string& word, std::uint32_t line) const {
    const SourceLists& lists = reading_.lists;
    for (std::uint16_t p = 0; p < lists.procedureCount; ++p) {
      const std::string declared(lists.procedureList[p].Trimmed());
      // Equal but for case is the point here: a declaration Calc called as CALC gives the reason,
      // while an exact match is passed over.
      if (Upper(declared) == Upper(word) && declared != word) {
        std::string reason = "declared as '";
        reason.append(declared).append("' but called as '").append(word);
        return reason + "': karvo compares names in their case";
      }
    }
    return HowKarvoReads(line);
  }

  /// karvo's first two words of the line.
  std::string HowKarvoReads(std::uint32_t line) const {
    const auto found = lines_.find(line);
    if (found == lines_.end() || found->second->records.empty()) {
      return "karvo reads the line as a comment line";
    }
    // A long line can give several records; the first speaks for the line.
    const KarvoRecord& record = found->second->records.front();
    if (record.w1.empty()) return "karvo reads no word on the line";
    std::string words = "karvo reads the line as '" + record.w1 + "'";
    if (!record.w2.empty()) words += " '" + record.w2 + "'";
    return words;
  }

  // --- Calls the report does not count ----------------------------------------

  void NoteMissedCalls() {
    for (std::size_t s = 0; s < graph_.calls.size(); ++s) {
      const CallSite& site = graph_.calls[s];
      // Goes by text_, not by file_, so calls in included members are noted as well, at their
      // place in the member.
      if (!text_[site.at.file] || !LeavesSource(site)) continue;
      if (siteCall_[s] && calls_[*siteCall_[s]].counted) continue;
      // A site that is paired but not counted was seen by karvo and left out as local; one without
      // a pair was not seen as a CALL of that name.
      const std::string why = siteCall_[s] ? "karvo takes " + std::string(graph_.NameOf(site)) +
                                                 " for a procedure of this source"
                                           : MissReasons(site);
      Note(site.at.file, site.at.line, site.at.column,
           "the report does not count this call of " + std::string(graph_.NameOf(site)) + ": " +
               why);
    }
  }

  // The reasons that settle the matter alone come first and return at once: an included member, a
  // kind of call karvo does not count, a full list. The reasons about how the statement is written
  // may then add up.
  std::string MissReasons(const CallSite& site) const {
    if (site.at.file != file_) {
      return "it stands in a member that " + graph_.files[file_].path +
             " includes, and karvo reads no included member";
    }
    if (site.kind != CallKind::kCall)
      return "karvo counts CALL statements only, not " + KindText(site.kind);
    const SourceLists& lists = reading_.lists;
    // A full list explains only calls beyond the last CALL recorded. The message spells out 200
    // itself, so it has to change together with kSourceListCapacity.
    if (lists.callListCount == kSourceListCapacity && !reading_.calls.empty() &&
        site.at.line > reading_.calls.back().line) {
      return "karvo keeps the first 200 CALL lines of a source";
    }
    std::vector<std::string> reasons;
    if (const char* lead = LeadText(site.form.Lead())) reasons.emplace_back(lead);
    if (site.form.NameOnLaterLine())
      reasons.emplace_back("its name stands on a later line than CALL");
    // The checks from here on run only while no reason is found. For "else call X;" the note says
    // that it follows ELSE and leaves the small letters out.
    if (reasons.empty() && CallInLowerCase(site.at.line)) {
      reasons.emplace_back("CALL is not written in upper case");
    }
    if (reasons.empty() && PastScannedColumns(site.at)) {
      reasons.emplace_back("it stands past column 72, where karvo stops reading a line");
    }
    if (reasons.empty()) reasons.push_back(HowKarvoReads(site.at.line));
    return Enumeration(reasons);
  }

  // The switch has no default, so a compiler can warn when a new kind is not handled; kCall leaves
  // it for the return below.
  static std::string KindText(CallKind kind) {
    switch (kind) {
      case CallKind::kFunction:
        return "function references";
      case CallKind::kFetch:
        return "FETCH";
      case CallKind::kCicsLink:
        return "EXEC CICS LINK";
      case CallKind::kCicsXctl:
        return "EXEC CICS XCTL";
      case CallKind::kSqlCall:
        return "EXEC SQL CALL";
      case CallKind::kCall:
        break;
    }
    return "CALL";
  }

  /// What keeps CALL from being the first word karvo reads on its line.
  static const char* LeadText(CallLead lead) {
    switch (lead) {
      case CallLead::kLineStart:
        // No text means that nothing before CALL is in the way, and MissReasons looks for another
        // cause.
        return nullptr;
      case CallLead::kColumnOne:
        return "CALL stands in column 1, which karvo does not read";
      case CallLead::kThen:
        return "it follows THEN";
      case CallLead::kElse:
        return "it follows ELSE";
      case CallLead::kOn:
        return "it follows an ON condition";
      case CallLead::kWhen:
        return "it follows WHEN";
      case CallLead::kOtherwise:
        return "it follows OTHERWISE";
      case CallLead::kLabel:
        return "a label stands before it";
      case CallLead::kPrefix:
        return "a condition prefix stands before it";
      case CallLead::kStatement:
        return "another statement stands before it on its line";
    }
    return nullptr;
  }

  bool CallInLowerCase(std::uint32_t line) const {
    const auto found = lines_.find(line);
    if (found == lines_.end()) return false;
    // Looks at every record of the line, and takes mixed case such as Call as well.
    return std::any_of(
        found->second->records.begin(), found->second->records.end(),
        [](const KarvoRecord& r) { return Upper(r.w1) == "CALL" && r.w1 != "CALL"; });
  }

  bool PastScannedColumns(const Location& at) const {
    const auto found = lines_.find(at.line);
    if (found == lines_.end()) return false;
    // The remainder counts from 0 within a record: 71 is the last column read and 72 the first one
    // past it.
    return RecordColumnOf(found->second->text, at.column) % kLineWidth >= kScannedColumns;
  }

  // --- CALLs the report counts that are none -----------------------------------

  void NoteCountedNonCalls() {
    std::vector<const KarvoCall*> strays;
    for (const KarvoCall& call : calls_) {
      if (call.counted && !call.site) strays.push_back(&call);
    }
    // Returns before WhatStandsAt, which would open the file and lex it again for nothing.
    if (strays.empty()) return;
    const std::vector<NotCode> kinds = WhatStandsAt(strays);
    for (std::size_t k = 0; k < strays.size(); ++k) {
      const KarvoRecord& record = *strays[k]->record;
      // There is no call site to point at, so the note stands at the word CALL as karvo read it.
      Note(file_, record.line, record.w1Column,
           "the report counts this CALL of " +
               std::string(RemoveQuotes(Text<32>(strays[k]->word)).Trimmed()) + ", which " +
               NotCodeText(kinds[k]));
    }
  }

  std::string NotCodeText(NotCode kind) const {
    switch (kind) {
      case NotCode::kComment:
        return "lies inside a comment";
      case NotCode::kString:
        return "lies inside a string";
      case NotCode::kOutsideMargins: {
        const Margins& margins = graph_.files[file_].margins;
        return "stands outside the columns the source is read in, " + std::to_string(margins.left) +
               " to " + std::to_string(margins.right);
      }
      case NotCode::kCode:
        break;
    }
    return "is no CALL statement";
  }

  /// What the scanner's lexer reads at the place of each CALL word, in
  /// the order of the places: a token there is code; else the place lies in
  /// a string when the string read last before it holds the CALL, and in a
  /// comment when not.
  std::vector<NotCode> WhatStandsAt(const std::vector<const KarvoCall*>& strays) const {
    // The lexer only goes forward, so the places must come in ascending order; one that lay before
    // the place ahead of it would be judged by tokens already passed.
    const Margins& margins = graph_.files[file_].margins;
    const std::unique_ptr<ByteSource> bytes = open_(graph_.files[file_].path);
    auto lexer = std::make_unique<Lexer>(*bytes, margins);
    Token token;
    Token last;
    lexer->Next(token);
    std::vector<NotCode> kinds;
    for (const KarvoCall* call : strays) {
      const std::uint32_t line = call->record->line;
      const std::uint32_t column = call->record->w1Column;
      // Decided without the lexer, which reads by the same margins. A right margin of 0 sets no
      // limit.
      if (column < margins.left || (margins.right != 0 && column > margins.right)) {
        kinds.push_back(NotCode::kOutsideMargins);
        continue;
      }
      const auto before = [&](std::uint32_t l, std::uint32_t c) {
        return std::tie(l, c) < std::tie(line, column);
      };
      while (token.kind != TokenKind::kEnd && before(token.line, token.column)) {
        last = token;
        lexer->Next(token);
      }
      if (token.kind != TokenKind::kEnd && token.line == line && token.column == column) {
        kinds.push_back(NotCode::kCode);
      } else if (token.kind == TokenKind::kEnd && lexer->Open() &&
                 before(lexer->Open()->line, lexer->Open()->column)) {
        // At the end of the file, a construct opened before the place and not closed holds all
        // that follows it, so its kind decides.
        kinds.push_back(lexer->Open()->kind == OpenConstruct::kString ? NotCode::kString
                                                                      : NotCode::kComment);
      } else if (last.kind == TokenKind::kString &&
                 std::string_view(last.text).find("CALL") != std::string_view::npos) {
        kinds.push_back(NotCode::kString);
      } else {
        kinds.push_back(NotCode::kComment);
      }
    }
    return kinds;
  }

  // --- The TAG rows and the row as a whole --------------------------------------

  /// The first counted CALL of each column, with the count of its calls.
  std::map<std::string, std::pair<const KarvoCall*, std::uint32_t>> CountedColumns() const {
    std::map<std::string, std::pair<const KarvoCall*, std::uint32_t>> columns;
    for (const KarvoCall& call : calls_) {
      if (!call.counted) continue;
      // emplace leaves an existing entry alone, so the first call stays while the count grows:
      // calls of A, B and A give A its first call and 2, and B 1.
      auto [it, inserted] = columns.emplace(call.column, std::make_pair(&call, 0U));
      ++it->second.second;
    }
    return columns;
  }

  void NoteTagLines(std::size_t row) {
    if (!report_.tagRows) return;
    const auto columns = CountedColumns();
    const view::Source& source = report_.sources[row];
    // A row may have fewer cells than the report has columns, so both bounds are needed.
    for (std::size_t c = 0; c < report_.columns.size() && c < source.cells.size(); ++c) {
      const std::optional<std::uint32_t>& tag = source.cells[c].firstLine;
      const auto found = columns.find(report_.columns[c].name);
      if (!tag || found == columns.end()) continue;
      const KarvoCall& first = *found->second.first;
      const KarvoRecord& record = *first.record;
      // A number that does not fit the record is left to NoteStaleRow, and one equal to the
      // editor's line needs no note.
      if (*tag != record.record % kLineNumberModulus || *tag == record.line) continue;
      const std::uint32_t column =
          first.site ? graph_.calls[*first.site].at.column : record.w1Column;
      const std::string why = record.record != record.line
                                  ? "karvo counts 80-column records, not lines"
                                  : "karvo keeps five digits of a line number";
      Note(file_, record.line, column,
           "the TAG row gives line " + FiveDigits(*tag) + " for column " + found->first +
               ", which is the editor's line " + std::to_string(record.line) + ": " + why);
    }
  }

  /// A row that the source, read now, does not give: the source changed
  /// after the report was written, and the notes on it may not hold.
  void NoteStaleRow(std::size_t row) {
    const auto columns = CountedColumns();
    const view::Source& source = report_.sources[row];
    std::size_t shown = 0;
    bool differs = false;
    for (std::size_t c = 0; c < report_.columns.size() && c < source.cells.size(); ++c) {
      const view::Cell& cell = source.cells[c];
      const auto found = columns.find(report_.columns[c].name);
      const std::uint32_t count = found == columns.end() ? 0 : found->second.second;
      if (found != columns.end()) ++shown;
      // A cell does not tell counts of ten or more apart, so the count is capped before it is
      // compared; 12 and 15 calls both fit such a cell.
      differs = differs || std::min<std::uint32_t>(count, view::kTenOrMore) !=
                               static_cast<std::uint32_t>(cell.count);
      if (found != columns.end() && cell.firstLine) {
        differs =
            differs || *cell.firstLine != found->second.first->record->record % kLineNumberModulus;
      }
    }
    // In a report that is not cut, each name the source calls now must have a column. When columns
    // were cut, a missing one proves nothing.
    if (!report_.columnsCut && !report_.headerCut) differs = differs || shown != columns.size();
    if (!differs) return;
    result_.notes.push_back(
        {reportPath_, static_cast<std::uint32_t>(row + 3), 1,
         "row " + source.stem + " is not what " + graph_.files[file_].path +
             " gives karvo now: the source changed after the report was written, and the notes "
             "on it may not hold"});
  }

  // --- Names merged into one column ----------------------------------------------

  struct NamePlace {
    // The place is a note with its message still empty, which NoteMergedNames fills in.
    std::string name;
    ExplainNote at;
  };

  void GatherColumnNames() {
    for (const KarvoCall& call : calls_) {
      if (!call.counted) continue;
      const std::string name(RemoveQuotes(Text<32>(call.word)).Trimmed());
      std::vector<NamePlace>& names = namesOfColumn_[call.column];
      // Keeps each name once per column, with the place where it was first met. ACCOUNT01 and
      // ACCOUNT02 both go under ACCOUNT0.
      if (std::any_of(names.begin(), names.end(),
                      [&](const NamePlace& n) { return n.name == name; })) {
        continue;
      }
      const Location at = call.site ? graph_.calls[*call.site].at
                                    : Location{file_, call.record->line, call.record->w1Column};
      names.push_back({name, {graph_.files[at.file].path, at.line, at.column, {}}});
    }
  }

  /// One note per column that holds several names, at the first call of
  /// the name that came second.
  void NoteMergedNames() {
    for (auto& [column, names] : namesOfColumn_) {
      if (names.size() < 2) continue;
      // Names arrive in the order of the report's rows; sorting by place makes the list and the
      // place of the note independent of that order.
      std::stable_sort(names.begin(), names.end(), [](const NamePlace& a, const NamePlace& b) {
        return std::tie(a.at.path, a.at.line, a.at.column) <
               std::tie(b.at.path, b.at.line, b.at.column);
      });
      std::vector<std::string> listed;
      for (const NamePlace& name : names) listed.push_back(name.name);
      // The first name alone would have merged nothing, so the second one's place carries the
      // note.
      ExplainNote note = names[1].at;
      note.message = "column " + column + " merges " + Enumeration(listed) +
                     ": the report keeps 8 characters of a name";
      result_.notes.push_back(std::move(note));
    }
  }

  // --- Files without a row ---------------------------------------------------------

  void NoteFilesWithoutRow(const std::vector<bool>& members, const std::vector<bool>& explained) {
    for (std::uint32_t f = 0; f < graph_.files.size(); ++f) {
      if (members[f] || explained[f]) continue;
      const std::vector<bool> text = TextOf(f);
      // A file whose text, members included, has no call is passed over, since the report would
      // have nothing to count for it.
      const bool calls = std::any_of(graph_.calls.begin(), graph_.calls.end(),
                                     [&](const CallSite& call) { return text[call.at.file]; });
      if (calls) Note(f, 1, 1, "the report has no row for this file, and counts none of its calls");
    }
  }

  // References, not copies: what the caller passes in must live until Explain returns.
  const view::Report& report_;
  const std::string& reportPath_;
  const Graph& graph_;
  const OpenBytes& open_;
  Explanation result_;
  /// Of the source being explained:
  std::uint32_t file_ = 0;
  // By file of the graph: whether it is file_ or a member read within it.
  std::vector<bool> text_;
  KarvoReading reading_;
  // By line number, pointing into reading_.lines; lines that were not asked for may be absent, so
  // each lookup checks.
  std::map<std::uint32_t, const KarvoLine*> lines_;
  std::vector<KarvoCall> calls_;
  /// Per call site of the graph, the CALL of calls_ it is.
  std::vector<std::optional<std::size_t>> siteCall_;
  /// Over the whole report:
  std::set<std::tuple<std::string, std::uint32_t, std::uint32_t, std::uint32_t>> noted_;
  // Filled source by source and read once at the end, as names can also merge across sources.
  std::map<std::string, std::vector<NamePlace>> namesOfColumn_;
};

}  // namespace

Explanation ExplainReport(const view::Report& report, const std::string& reportPath,
                          const Graph& graph, const OpenBytes& open) {
  return Explainer(report, reportPath, graph, open).Explain();
}

void WriteExplainNotes(const std::vector<ExplainNote>& notes, std::ostream& out) {
  // Writes one line per note in the order given, such as a.pli:4:3: note: followed by the message.
  for (const ExplainNote& note : notes) {
    out << note.path << ':' << note.line << ':' << note.column << ": note: " << note.message
        << '\n';
  }
}

}  // namespace karvo::scan
