#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/system.h"

namespace karvo::testing {

/// Every name a directory search hands out (at most 100), and the step
/// that ended it.
struct SearchResult {
  std::vector<std::string> names;
  SearchStep end;
};

inline SearchResult SearchAll(System& system, const std::string& pattern) {
  SearchResult result;
  std::string_view found;
  SearchStep step = system.StartSearch(pattern, &found);
  while (step == SearchStep::kFound && result.names.size() < 100) {
    result.names.emplace_back(found);
    step = system.ContinueSearch(&found);
  }
  result.end = step;
  return result;
}

}  // namespace karvo::testing
