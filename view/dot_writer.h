#pragma once

#include "view/format_writer.h"

namespace karvo::view {

/// A Graphviz digraph: sources as boxes, called names as ellipses, an edge per call.
class DotWriter : public FormatWriter {
 public:
  std::optional<Problem> Write(const Report& report, std::ostream& out) const override;
};

}  // namespace karvo::view
