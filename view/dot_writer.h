#pragma once

#include <cstddef>

#include "view/format_writer.h"

namespace karvo::view {

/// A Graphviz digraph. Of a model with procedures: procedures as boxes
/// clustered by file (with a box for a file's code outside every procedure
/// where it calls), the names that reach no procedure in a cluster of their
/// own, an edge per caller and callee labelled and weighted by its count,
/// cycles in red. Of a model without: files as boxes, called names as
/// ellipses, an edge per cell.
class DotWriter : public FormatWriter {
 private:
  std::optional<Problem> Render(const CallModel& model, std::ostream& out) const override;
};

/// The nodes the digraph of the model draws.
std::size_t DotNodeCount(const CallModel& model);

}  // namespace karvo::view
