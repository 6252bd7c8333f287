#pragma once

#include <optional>
#include <ostream>

#include "view/call_model.h"
#include "view/problem.h"
#include "view/report.h"

namespace karvo::view {

/// Renders a call model in one output format. A format knows the model
/// only, never what it was made of.
class FormatWriter {
 public:
  virtual ~FormatWriter() = default;
  /// Writes the model to out, or returns why the format cannot show it;
  /// then nothing is written.
  std::optional<Problem> Write(const CallModel& model, std::ostream& out) const {
    return Render(model, out);
  }
  /// Writes the model of the report (ModelOfReport).
  std::optional<Problem> Write(const Report& report, std::ostream& out) const;

 private:
  virtual std::optional<Problem> Render(const CallModel& model, std::ostream& out) const = 0;
};

}  // namespace karvo::view
