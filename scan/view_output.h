#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "scan/graph.h"
#include "view/call_model.h"

namespace karvo::scan {

/// What the page or the digraph of a graph renders: the model, made once.
struct ViewOutput {
  /// For the page with the texts of the call sites' lines, read again.
  std::shared_ptr<const view::CallModel> model;
  /// The line that tells why nothing is written: a digraph of more nodes
  /// than allowed. Empty when the model may be written.
  std::string refusal;
};

/// The model of the graph of a scan of the paths, for the page (html) or
/// the digraph (dot); a digraph of more than maxNodes nodes is refused.
ViewOutput PrepareView(const Graph& graph, const std::vector<std::string>& paths, bool page,
                       std::size_t maxNodes);

/// Writes the model as karvo-view's page or digraph.
void WriteView(const view::CallModel& model, bool page, std::ostream& out);

}  // namespace karvo::scan
