#pragma once

#include <string>
#include <string_view>

namespace karvo {

/// Short-name wildcard matching, ASCII case-insensitive. Pattern and name are
/// each split at their last "." into a name part and an extension (no "."
/// gives an empty extension), and the two parts are matched separately: "?"
/// matches exactly one character, "*" the rest of its part, whatever follows
/// it in the pattern's part; any other character matches itself.
bool MatchesShortName(std::string_view pattern, std::string_view name);

/// The name a directory search hands out next: the smallest name, in byte
/// order, that matches the pattern and comes after the name handed out last
/// (empty before the first). The names of one pass over the directory are
/// offered one by one, in any order; a search that keeps no list of names
/// thus hands out every match once, in ascending order.
class NextMatchingName {
 public:
  NextMatchingName(std::string_view pattern, std::string_view last)
      : pattern_(pattern), last_(last) {}

  /// Whether the name would be the next one, as far as the names offered
  /// so far tell.
  bool Beats(std::string_view name) const;
  /// Takes the name, which Beats, as the next one so far.
  void Take(std::string_view name) { best_.assign(name); }
  /// The next name; empty when no name offered beat the others.
  std::string& Best() { return best_; }

 private:
  std::string_view pattern_;
  std::string_view last_;
  std::string best_;
};

}  // namespace karvo
