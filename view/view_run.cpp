#include "view/view_run.h"

#include <sstream>
#include <string>
#include <vector>

#include "view/report_diff.h"
#include "view/report_reader.h"
#include "view/view_files.h"
#include "view/view_options.h"

namespace karvo::view {
namespace {

constexpr const char* kProgram = "karvo-view: ";

// "karvo-view: FILE: message", or "karvo-view: FILE:LINE: message".
ViewExitStatus Fail(std::ostream& errors, const std::string& file, const Problem& problem) {
  errors << kProgram << file << ':';
  if (problem.line > 0) errors << problem.line << ':';
  errors << ' ' << problem.message << '\n';
  return kViewFailure;
}

ViewExitStatus Show(std::ostream& output, const std::string& text, std::ostream& errors) {
  output << text << std::flush;
  if (output) return kViewSuccess;
  return Fail(errors, "standard output", Problem{"write error"});
}

// The report in the file, or why the file holds none.
ReadResult ReadReportFile(const std::string& path) {
  const FileBytes file = ReadFileBytes(path, kLargestReport);
  if (file.problem) return {Report{}, file.problem};
  if (file.bytes.size() > kLargestReport) {
    return {Report{}, Problem{"larger than any report: not a karvo report"}};
  }
  return ReadReport(file.bytes);
}

// Writes the text to output, or to the file of -o, which must be none of the
// reports read: writing over one would lose it for what was made of it.
ViewExitStatus Deliver(const ViewOptions& options, const std::string& text,
                       const std::vector<std::string>& reports, std::ostream& output,
                       std::ostream& errors) {
  if (options.outputPath.empty()) return Show(output, text, errors);
  for (const std::string& report : reports) {
    if (SameFile(options.outputPath, report)) {
      return Fail(errors, options.outputPath, Problem{"-o names the report itself"});
    }
  }
  if (auto problem = ReplaceFile(options.outputPath, text)) {
    return Fail(errors, options.outputPath, *problem);
  }
  return kViewSuccess;
}

// The rendering, whole, or the problem that kept it from being made.
ViewExitStatus Render(const ViewOptions& options, std::ostream& output, std::ostream& errors) {
  const std::string& path = options.reportPath;
  const ReadResult read = ReadReportFile(path);
  if (read.problem) return Fail(errors, path, *read.problem);
  std::ostringstream rendering;
  if (auto problem = options.writer->Write(read.report, rendering)) {
    return Fail(errors, path, *problem);
  }
  return Deliver(options, rendering.str(), {path}, output, errors);
}

// The differences of the two reports, whole; the older report is read first,
// so that of two faulty files it is the one named.
ViewExitStatus Diff(const ViewOptions& options, std::ostream& output, std::ostream& errors) {
  const ReadResult older = ReadReportFile(options.olderReportPath);
  if (older.problem) return Fail(errors, options.olderReportPath, *older.problem);
  const ReadResult newer = ReadReportFile(options.reportPath);
  if (newer.problem) return Fail(errors, options.reportPath, *newer.problem);
  const ReportDiff diff = DiffReports(older.report, newer.report);
  std::ostringstream text;
  if (options.diffForm == DiffForm::kJson) {
    WriteDiffJson(diff, text);
  } else {
    WriteDiffLines(diff, text);
  }
  const ViewExitStatus written =
      Deliver(options, text.str(), {options.olderReportPath, options.reportPath}, output, errors);
  if (written != kViewSuccess) return written;
  return diff.Empty() ? kViewSuccess : kViewDiffers;
}

}  // namespace

ViewExitStatus RunView(int argc, char** argv, std::ostream& output, std::ostream& errors) {
  const OptionsResult parsed = ParseViewOptions(argc, argv);
  if (parsed.problem) {
    errors << kProgram << parsed.problem->message << '\n' << kUsage << '\n';
    return kViewFailure;
  }
  switch (parsed.options.action) {
    case ViewAction::kShowHelp:
      return Show(output, HelpText(), errors);
    case ViewAction::kShowVersion:
      return Show(output, VersionText(), errors);
    case ViewAction::kDiff:
      return Diff(parsed.options, output, errors);
    case ViewAction::kRender:
      break;
  }
  return Render(parsed.options, output, errors);
}

}  // namespace karvo::view
