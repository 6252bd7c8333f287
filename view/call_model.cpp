/*
 * Turns parts of a call model into the texts and counts that readers see, and finds the cycles
 * among its procedures. For the cycles, MarkCycles reduces the edges to lists of callees, lets
 * Components group procedures that reach one another, and writes a number to each procedure in a
 * group of two or more. The edges and procedures must be filled in before that call.
 */
#include "view/call_model.h"

#include <algorithm>
#include <limits>

namespace karvo::view {
namespace {

// Marks a procedure not yet visited or a component not yet numbered, so real indices must stay
// below it.
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

using Callees = std::vector<std::vector<std::uint32_t>>;

// Edges from code outside every procedure, or to a name that reaches none, cannot close a cycle
// and are left out.
Callees CalleesOfProcedures(const CallModel& model) {
  Callees callees(model.procedures.size());
  for (const Edge& edge : model.edges) {
    if (edge.caller && edge.callee) callees[*edge.caller].push_back(*edge.callee);
  }
  return callees;
}

/// Tarjan's strongly connected components, with an explicit stack so that
/// a long chain of calls cannot exhaust the program's own.
class Components {
 public:
  explicit Components(const Callees& callees)
      : callees_(callees),
        index_(callees.size(), kNone),
        low_(callees.size(), 0),
        onStack_(callees.size(), false),
        component_(callees.size(), kNone) {
    for (std::uint32_t start = 0; start < callees.size(); ++start) {
      if (index_[start] == kNone) Visit(start);
    }
  }

  std::uint32_t Of(std::uint32_t procedure) const { return component_[procedure]; }
  std::size_t Size(std::uint32_t component) const { return sizes_[component]; }
  std::size_t Count() const { return sizes_.size(); }

 private:
  // A procedure whose callees are being walked; nextCallee is where the walk resumes once a deeper
  // call is done.
  struct Frame {
    std::uint32_t procedure;
    std::size_t nextCallee;
  };

  void Enter(std::uint32_t procedure, std::vector<Frame>& frames) {
    index_[procedure] = low_[procedure] = next_++;
    stack_.push_back(procedure);
    onStack_[procedure] = true;
    frames.push_back({procedure, 0});
  }

  void Visit(std::uint32_t start) {
    std::vector<Frame> frames;
    Enter(start, frames);
    while (!frames.empty()) {
      // Enter may move the frames and leave this reference dangling, so the procedure is copied
      // and nextCallee advanced before it is called.
      Frame& frame = frames.back();
      const std::uint32_t procedure = frame.procedure;
      if (frame.nextCallee < callees_[procedure].size()) {
        const std::uint32_t callee = callees_[procedure][frame.nextCallee++];
        if (index_[callee] == kNone) {
          Enter(callee, frames);
        } else if (onStack_[callee]) {
          // A callee already off the stack belongs to a finished component and does not lead back
          // here, so it must not lower the value.
          low_[procedure] = std::min(low_[procedure], index_[callee]);
        }
        continue;
      }
      // Nothing below reaches an earlier procedure, so the component is complete. With calls 0 to
      // 1, 1 to 2 and 2 to 1, low_ of 2 falls to 1 and passes to 1, whose index is 1: {2, 1}
      // becomes component 0, and 0 alone becomes component 1.
      if (low_[procedure] == index_[procedure]) TakeComponent(procedure);
      frames.pop_back();
      if (!frames.empty()) {
        const std::uint32_t caller = frames.back().procedure;
        low_[caller] = std::min(low_[caller], low_[procedure]);
      }
    }
  }

  void TakeComponent(std::uint32_t root) {
    const auto component = static_cast<std::uint32_t>(sizes_.size());
    std::size_t size = 0;
    std::uint32_t member = kNone;
    // The root was pushed before the other members, so popping down to it takes exactly the
    // component.
    while (member != root) {
      member = stack_.back();
      stack_.pop_back();
      onStack_[member] = false;
      component_[member] = component;
      ++size;
    }
    sizes_.push_back(size);
  }

  // Read only while the constructor runs; the results are kept in the vectors below.
  const Callees& callees_;
  std::vector<std::uint32_t> index_;
  std::vector<std::uint32_t> low_;
  std::vector<bool> onStack_;
  std::vector<std::uint32_t> component_;
  std::vector<std::size_t> sizes_;
  std::vector<std::uint32_t> stack_;
  std::uint32_t next_ = 0;
};

}  // namespace

const std::string& FileLabel(const ModelFile& file) {
  return file.path.empty() ? file.name : file.path;
}

std::string ColumnLabel(const CallModel& model, std::size_t column) {
  const ModelColumn& shown = model.columns[column];
  return ShownLabel(shown.name, shown.shown, column);
}

std::string CountText(int count, bool atLeast) {
  return std::to_string(count) + (atLeast ? "+" : "");
}

std::vector<std::size_t> CallerCounts(const CallModel& model) {
  std::vector<std::size_t> callers(model.columns.size(), 0);
  for (const ModelFile& file : model.files) {
    // A file has at most one cell per column, so this counts files, not calls: a name called twice
    // in one file and ten times in another gets 2.
    for (const ModelCell& cell : file.cells) ++callers[cell.column];
  }
  return callers;
}

const char* ResolutionName(Resolution resolution) {
  switch (resolution) {
    case Resolution::kInternal:
      return "internal";
    case Resolution::kSet:
      return "set";
    case Resolution::kExternal:
      return "external";
    case Resolution::kDynamic:
      return "dynamic";
    case Resolution::kUnknown:
      break;
  }
  return "unknown";
}

void MarkCycles(CallModel& model) {
  const Callees callees = CalleesOfProcedures(model);
  const Components components(callees);
  std::vector<std::uint32_t> number(components.Count(), kNone);
  std::uint32_t cycles = 0;
  for (std::uint32_t p = 0; p < model.procedures.size(); ++p) {
    const std::uint32_t component = components.Of(p);
    // Clears the number of an earlier call, which the edges may no longer bear out.
    model.procedures[p].cycle.reset();
    if (components.Size(component) < 2) continue;
    // Components are numbered as they are completed, callees before callers, so cycles get numbers
    // of their own here, in procedure order.
    if (number[component] == kNone) number[component] = cycles++;
    model.procedures[p].cycle = number[component];
  }
}

}  // namespace karvo::view
