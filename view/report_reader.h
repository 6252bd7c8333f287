#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "view/problem.h"
#include "view/report.h"

namespace karvo::view {

/// The largest file that can be a report: 22 lines of at most 2300
/// characters and their line ends fit in half of it.
constexpr std::size_t kLargestReport = std::size_t{64} * 1024;

struct ReadResult {
  /// The report; only meaningful without a problem.
  Report report;
  /// Why the bytes are not a report, with the line it was found on.
  std::optional<Problem> problem;
};

/// Reads the bytes of an .XRF report: the summary line, the column header,
/// one matrix row per source and, when they follow, one TAG row per source.
/// Lines end with CR LF, as KARVO writes them, or with LF alone, as they do
/// after a copy that changed the line ends; every line, the last included,
/// must end so. The problem is the first thing that does not fit the format,
/// on the earliest line that holds one.
ReadResult ReadReport(std::string_view bytes);

}  // namespace karvo::view
