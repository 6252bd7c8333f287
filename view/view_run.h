#pragma once

#include <ostream>

namespace karvo::view {

/// The exit statuses of karvo-view.
enum ViewExitStatus : int {
  /// The report was shown, or the help or the version; with --diff, the
  /// reports show the same calls.
  kViewSuccess = 0,
  /// With --diff: the reports differ, and the differences were written.
  kViewDiffers = 1,
  /// Anything failed: a usage error, a file that could not be read or
  /// written, a file that is not a report, a format that cannot show it.
  kViewFailure = 2,
};

/// Runs karvo-view on its command line: reads the report, renders it in the
/// chosen format (or, with --diff, reads two and writes how they differ) and
/// writes it to output or to the file of -o. A failure writes nothing there
/// and one message to errors, naming the file (and the line of a report that
/// is not one).
ViewExitStatus RunView(int argc, char** argv, std::ostream& output, std::ostream& errors);

}  // namespace karvo::view
