#pragma once

#include "view/format_writer.h"

namespace karvo::view {

/// One line per known first call, `FILE:LINE: calls NAME (N times)`, for an editor's jump list
/// (`vim -q`, Emacs's compilation mode). Needs TAG rows.
class QuickfixWriter : public FormatWriter {
 private:
  std::optional<Problem> Render(const CallModel& model, std::ostream& out) const override;
};

}  // namespace karvo::view
