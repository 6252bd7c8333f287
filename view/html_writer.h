#pragma once

#include "view/format_writer.h"

namespace karvo::view {

/// One self-contained page with the matrix as a table.
class HtmlWriter : public FormatWriter {
 private:
  std::optional<Problem> Render(const CallModel& model, std::ostream& out) const override;
};

}  // namespace karvo::view
