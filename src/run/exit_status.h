#pragma once

namespace karvo {

/// The exit statuses of a run.
enum ExitStatus : int {
  /// The help screen was shown, or the report was written and nothing failed.
  kExitSuccess = 0,
  /// The target group matches no file.
  kExitNoSourceFound = 1,
  /// Something failed on the way: an error line was shown.
  kExitFailure = 2,
};

}  // namespace karvo
