/*
 * Turns a graph into one shared model and later renders it as page or digraph. PrepareView fills
 * either the model or, for a digraph with too many nodes, only the refusal, so a caller looks at
 * the refusal before passing the model to WriteView.
 */
#include "scan/view_output.h"

#include "scan/call_lines.h"
#include "scan/view_model.h"
#include "view/dot_writer.h"
#include "view/html_writer.h"

namespace karvo::scan {

ViewOutput PrepareView(const Graph& graph, const std::vector<std::string>& paths, bool page,
                       std::size_t maxNodes) {
  ViewOutput output;
  CallLines lines;
  if (page) lines = ReadCallLines(graph);
  auto model = std::make_shared<view::CallModel>(
      ModelOfGraph(graph, ScanTitle(paths), page ? &lines : nullptr));
  const std::size_t nodes = view::DotNodeCount(*model);
  // The page has no limit; a digraph of exactly maxNodes nodes still passes.
  if (!page && nodes > maxNodes) {
    output.refusal = "the graph has " + std::to_string(nodes) + " nodes, more than --max-nodes (" +
                     std::to_string(maxNodes) +
                     "): cut it to what a name reaches with --callees NAME, or raise --max-nodes";
    return output;
  }
  output.model = std::move(model);
  return output;
}

void WriteView(const view::CallModel& model, bool page, std::ostream& out) {
  if (page) {
    view::HtmlWriter().Write(model, out);
  } else {
    view::DotWriter().Write(model, out);
  }
}

}  // namespace karvo::scan
