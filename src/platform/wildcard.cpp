/*
 * Splits pattern and name at their last dot and matches the two halves independently, without
 * backtracking, since a "*" settles its half at once.
 */
#include "platform/wildcard.h"

#include <utility>

namespace karvo {
namespace {

char FoldCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::pair<std::string_view, std::string_view> SplitAtLastDot(std::string_view text) {
  const std::size_t dot = text.rfind('.');
  if (dot == std::string_view::npos) return {text, {}};
  return {text.substr(0, dot), text.substr(dot + 1)};
}

bool MatchesPart(std::string_view pattern, std::string_view part) {
  std::size_t i = 0;
  for (; i < pattern.size(); ++i) {
    // Tested before the end of part, so that "*" also accepts an empty rest: "PROG.*" matches
    // "PROG".
    if (pattern[i] == '*') return true;
    if (i == part.size()) return false;
    if (pattern[i] != '?' && FoldCase(pattern[i]) != FoldCase(part[i])) return false;
  }
  // A longer part fails here: pattern "PL1" against "PL11" stops with i at 3 of 4.
  return i == part.size();
}

}  // namespace

bool MatchesShortName(std::string_view pattern, std::string_view name) {
  const auto [patternName, patternExtension] = SplitAtLastDot(pattern);
  const auto [nameName, nameExtension] = SplitAtLastDot(name);
  return MatchesPart(patternName, nameName) && MatchesPart(patternExtension, nameExtension);
}

}  // namespace karvo
