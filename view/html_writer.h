#pragma once

#include "view/format_writer.h"

namespace karvo::view {

/// One self-contained page with the matrix as a table.
class HtmlWriter : public FormatWriter {
 public:
  std::optional<Problem> Write(const Report& report, std::ostream& out) const override;
};

}  // namespace karvo::view
