#pragma once

#include <string_view>

namespace karvo {

/// Short-name wildcard matching, ASCII case-insensitive. Pattern and name are
/// each split at their last "." into a name part and an extension (no "."
/// gives an empty extension), and the two parts are matched separately: "?"
/// matches exactly one character, "*" the rest of its part, whatever follows
/// it in the pattern's part; any other character matches itself.
bool MatchesShortName(std::string_view pattern, std::string_view name);

}  // namespace karvo
