#pragma once

#include "view/format_writer.h"

namespace karvo::view {

/// One JSON object; its fields are documented in the README.
class JsonWriter : public FormatWriter {
 public:
  std::optional<Problem> Write(const Report& report, std::ostream& out) const override;
};

}  // namespace karvo::view
