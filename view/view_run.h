#pragma once

#include <ostream>

namespace karvo::view {

/// The exit statuses of karvo-view.
enum ViewExitStatus : int {
  /// The report was shown, or the help or the version.
  kViewSuccess = 0,
  /// Anything failed: a usage error, a file that could not be read or
  /// written, a file that is not a report, a format that cannot show it.
  kViewFailure = 2,
};

/// Runs karvo-view on its command line: reads the report, renders it in the
/// chosen format and writes it to output or to the file of -o. A failure
/// writes nothing there and one message to errors, naming the file (and the
/// line of a report that is not one).
ViewExitStatus RunView(int argc, char** argv, std::ostream& output, std::ostream& errors);

}  // namespace karvo::view
