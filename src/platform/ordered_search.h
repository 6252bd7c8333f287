#pragma once

#include <string>
#include <string_view>

#include "platform/system.h"

namespace karvo {

/// The name a directory search hands out next: the smallest name, in byte
/// order, that matches the pattern and comes after the name handed out last
/// (empty before the first). The names of one pass over the directory are
/// offered one by one, in any order.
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

/// A wildcard search of a directory that hands out every match once, in
/// ascending byte order of the names. Instead of keeping a list of every
/// match, each step passes over the directory once more and takes the
/// smallest matching name above the one handed out last: memory stays fixed
/// whatever the size of the directory, and a run asks for only a few names.
class OrderedSearch {
 public:
  /// One pass over the directory (a directory part as the pattern gives it,
  /// empty for the current directory), offering the name of each file that
  /// may be a source to next. False when the directory could not be read.
  using Pass = bool (*)(const std::string& directory, NextMatchingName* next);

  explicit OrderedSearch(Pass pass) : pass_(pass) {}

  /// As System::StartSearch and System::ContinueSearch.
  SearchStep Start(std::string_view pattern, std::string_view* found);
  SearchStep Continue(std::string_view* found);

 private:
  SearchStep Step(std::string_view* found);

  Pass pass_;
  std::string directory_;
  std::string pattern_;
  std::string lastFound_;
};

}  // namespace karvo
