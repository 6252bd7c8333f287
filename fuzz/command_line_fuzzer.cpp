// The command line, the report naming and the wildcard matching over
// arbitrary text. The input up to its first NUL is the command text (cut to
// 128 characters); the bytes behind the NUL are a file name. The command
// line asks for help exactly when its first word is missing or "/?", and
// otherwise names the group; /T counts only as second word; the report is
// named by the rule of the README and never by more than 32 characters; the
// group's file name part matches the file name exactly as a plain matcher
// written from the short-name rules says.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/search_path.h"
#include "platform/wildcard.h"
#include "run/command_line.h"
#include "run/report_naming.h"

namespace {

void Expect(bool holds) {
  if (!holds) __builtin_trap();
}

const karvo::Text<6> kToday("261222");

// The word that starts at position and the position of the word behind it:
// a word ends at a blank, and the blanks after it separate it from the next.
std::string_view WordAt(std::string_view text, std::size_t& position) {
  const std::string_view word = text.substr(position, text.find(' ', position) - position);
  position = std::min(text.find_first_not_of(' ', position + word.size()), text.size());
  return word;
}

void ExpectCommandLine(const karvo::Text<128>& commandText, const karvo::CommandLine& line) {
  std::size_t position = 0;
  const std::string_view first = WordAt(commandText.View(), position);
  const std::string_view second = WordAt(commandText.View(), position);
  Expect(line.helpWanted == (first.empty() || first == "/?"));
  if (!line.helpWanted) Expect(line.targetGroup.View() == karvo::Text<50>(first).View());
  Expect(line.tagJump == (second == "/T" || second == "/t"));
}

// The report name: the group's directory part (up to its last ":", "\" or
// "/"), its name part up to the first "." or "*", or today's date when the
// name part begins with "*", and ".XRF". It is cut when longer than 32.
void ExpectReportName(const karvo::Text<50>& targetGroup) {
  const std::string_view group = targetGroup.UpToBlank();
  const std::size_t separator = group.find_last_of(":\\/");
  const std::size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
  const std::string_view namePart = group.substr(nameStart);
  const bool byDate = !namePart.empty() && namePart[0] == '*';
  const std::string_view base =
      byDate ? kToday.View() : namePart.substr(0, namePart.find_first_of(".*"));
  const std::string whole = std::string(group.substr(0, nameStart)) + std::string(base) + ".XRF";

  Expect(karvo::NamesReportByDate(targetGroup) == byDate);
  const karvo::ReportName name = karvo::DeriveReportName(targetGroup, kToday);
  Expect(name.cut == (whole.size() > karvo::Text<32>::kWidth));
  Expect(name.reportFileName.View() == karvo::Text<32>(whole).View());
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// One part of a short name against one part of a pattern: the pattern's
// characters before its first "*" are laid over the part's first characters,
// each equal but for case or "?"; without a "*" they must cover the part
// exactly, with one the part may go on behind them.
bool PartMatches(std::string_view pattern, std::string_view part) {
  const std::size_t star = pattern.find('*');
  const std::string_view laid = pattern.substr(0, star);
  const bool lengthFits =
      star == std::string_view::npos ? part.size() == laid.size() : part.size() >= laid.size();
  if (!lengthFits) return false;
  for (std::size_t i = 0; i < laid.size(); ++i) {
    if (laid[i] != '?' && AsciiLower(laid[i]) != AsciiLower(part[i])) return false;
  }
  return true;
}

// The name part is what stands before the last ".", the extension what
// stands behind it (nothing without a ".").
std::string_view NamePart(std::string_view name) { return name.substr(0, name.rfind('.')); }
std::string_view Extension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

bool ReferenceMatch(std::string_view pattern, std::string_view name) {
  return PartMatches(NamePart(pattern), NamePart(name)) &&
         PartMatches(Extension(pattern), Extension(name));
}

void ExpectMatching(std::string_view pattern, std::string_view name) {
  Expect(karvo::MatchesShortName(pattern, name) == ReferenceMatch(pattern, name));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = std::min(input.find('\0'), input.size());
  const karvo::Text<128> commandText(input.substr(0, nul));
  const std::string_view fileName = input.substr(std::min(nul + 1, input.size()));

  const karvo::CommandLine line = karvo::ReadCommandLine(commandText);
  ExpectCommandLine(commandText, line);
  if (line.helpWanted) return 0;
  ExpectReportName(line.targetGroup);

  // The search matches names against the group without its directory part.
  const std::string_view group = line.targetGroup.UpToBlank();
  const std::string_view pattern = group.substr(karvo::SearchDirectory(group).size());
  ExpectMatching(pattern, fileName);
  ExpectMatching(fileName, pattern);
  return 0;
}
