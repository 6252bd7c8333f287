#pragma once

#include <optional>
#include <ostream>

#include "view/problem.h"
#include "view/report.h"

namespace karvo::view {

/// Renders a report in one output format.
class FormatWriter {
 public:
  virtual ~FormatWriter() = default;
  /// Writes the report to out, or returns why the format cannot show it;
  /// then nothing is written.
  virtual std::optional<Problem> Write(const Report& report, std::ostream& out) const = 0;
};

}  // namespace karvo::view
