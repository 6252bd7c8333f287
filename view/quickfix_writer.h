#pragma once

#include "view/format_writer.h"

namespace karvo::view {

/// One line per known first call, `FILE:LINE: calls NAME (N times)`, for an editor's jump list
/// (`vim -q`, Emacs's compilation mode). Needs TAG rows.
class QuickfixWriter : public FormatWriter {
 public:
  std::optional<Problem> Write(const Report& report, std::ostream& out) const override;
};

}  // namespace karvo::view
