#pragma once

#include "view/format_writer.h"

namespace karvo::view {

/// One JSON object; its fields are documented in the README.
class JsonWriter : public FormatWriter {
 private:
  std::optional<Problem> Render(const CallModel& model, std::ostream& out) const override;
};

}  // namespace karvo::view
