/*
 * Scans a text in memory in two passes: a survey yields the line count, the NUL check and the
 * basis for the margins, then a lexer supplies tokens to ReadStatements through TextFeed. The feed
 * and ReadStatements share one FileScan, which KeepDecidingDeclarations receives last.
 */
#include "scan/text_scan.h"

#include <string>
#include <utility>
#include <vector>

#include "scan/byte_sources.h"
#include "scan/lexer.h"
#include "scan/statement_reader.h"

namespace karvo::scan {

namespace {

constexpr const char* kNotTextFailure = "not text";

/// The tokens of one text, its includes recorded where they stand.
class TextFeed final : public TokenFeed {
 public:
  TextFeed(Lexer& lexer, FileScan& scan) : lexer_(lexer), scan_(scan) {}

  void Next(PlacedToken& token) override {
    lexer_.Next(token.token);
    // The text is the scan's only file, so its index in files is 0.
    token.file = 0;
  }

  void Include(std::vector<IncludeRequest> members) override {
    for (IncludeRequest& member : members) {
      scan_.includes.push_back({member.at, std::move(member.member), member.kind, std::nullopt});
    }
  }

 private:
  Lexer& lexer_;
  FileScan& scan_;
};

}  // namespace

FileScan ScanText(const std::string& path, std::string_view text, const ScanSettings& settings) {
  FileScan scan;
  TextBytes surveyed(text);
  const FileSurvey survey = SurveyFile(surveyed);
  // Recorded before the NUL check, so a failed scan still has its path and line count.
  scan.files.push_back({path, survey.lines, Margins{}});
  if (survey.hasNul) {
    scan.failure = kNotTextFailure;
    return scan;
  }
  scan.files[0].margins = ChooseMargins(survey, settings.margins, settings.givenMargins);
  TextBytes bytes(text);
  Lexer lexer(bytes, scan.files[0].margins);
  TextFeed feed(lexer, scan);
  ReadStatements(feed, scan);
  KeepDecidingDeclarations(scan);
  return scan;
}

}  // namespace karvo::scan
