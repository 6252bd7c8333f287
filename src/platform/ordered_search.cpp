/*
 * Start splits the pattern, and each step makes one directory pass through a fresh
 * NextMatchingName. lastFound_ carries the position between steps; while it is empty, Continue
 * answers kNoMore without a pass.
 */
#include "platform/ordered_search.h"

#include "platform/search_path.h"
#include "platform/wildcard.h"

namespace karvo {

bool NextMatchingName::Beats(std::string_view name) const {
  if (!last_.empty() && name <= last_) return false;
  if (!best_.empty() && name >= best_) return false;
  return MatchesShortName(pattern_, name);
}

SearchStep OrderedSearch::Start(std::string_view pattern, std::string_view* found) {
  const std::string_view directory = SearchDirectory(pattern);
  directory_.assign(directory);
  pattern_.assign(pattern.substr(directory.size()));
  lastFound_.clear();
  return Step(found);
}

SearchStep OrderedSearch::Continue(std::string_view* found) {
  if (lastFound_.empty()) return SearchStep::kNoMore;
  return Step(found);
}

SearchStep OrderedSearch::Step(std::string_view* found) {
  NextMatchingName next(pattern_, lastFound_);
  if (!pass_(directory_, &next)) return SearchStep::kFailed;
  if (next.Best().empty()) return SearchStep::kNoMore;
  // next views lastFound_ as its lower bound, so it must not be offered names after this move.
  lastFound_ = std::move(next.Best());
  *found = lastFound_;
  return SearchStep::kFound;
}

}  // namespace karvo
