#include "view/view_run.h"

#include <sstream>
#include <string>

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

// The rendering, whole, or the problem that kept it from being made.
ViewExitStatus Render(const ViewOptions& options, std::ostream& output, std::ostream& errors) {
  const std::string& path = options.reportPath;
  const FileBytes file = ReadFileBytes(path, kLargestReport);
  if (file.problem) return Fail(errors, path, *file.problem);
  if (file.bytes.size() > kLargestReport) {
    return Fail(errors, path, Problem{"larger than any report: not a karvo report"});
  }
  const ReadResult read = ReadReport(file.bytes);
  if (read.problem) return Fail(errors, path, *read.problem);
  std::ostringstream rendering;
  if (auto problem = options.writer->Write(read.report, rendering)) {
    return Fail(errors, path, *problem);
  }
  if (options.outputPath.empty()) return Show(output, rendering.str(), errors);
  // Writing over the report would lose it for the rendering of it.
  if (SameFile(options.outputPath, path)) {
    return Fail(errors, options.outputPath, Problem{"-o names the report itself"});
  }
  if (auto problem = ReplaceFile(options.outputPath, rendering.str())) {
    return Fail(errors, options.outputPath, *problem);
  }
  return kViewSuccess;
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
    case ViewAction::kRender:
      break;
  }
  return Render(parsed.options, output, errors);
}

}  // namespace karvo::view
