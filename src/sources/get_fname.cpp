/*
 * Turns one step of the system's directory search into a status character and, on a match, a
 * NUL-terminated name cut to the caller's field.
 */
#include "sources/get_fname.h"

#include <algorithm>
#include <string_view>

namespace karvo {

void c_GETFNAME(System& system, const SearchPattern& pattern, const SearchMode& mode,
                FoundName& found, char& status) {
  const bool start = mode[0] == '0';
  std::string_view name;
  const SearchStep step =
      start ? system.StartSearch(pattern.data(), &name) : system.ContinueSearch(&name);
  switch (step) {
    case SearchStep::kFound: {
      const std::size_t width = found.size() - 1;
      const std::size_t length = std::min(name.size(), width);
      std::copy_n(name.data(), length, found.data());
      found[length] = '\0';
      // A name such as "A " is short enough, but its last blank would be lost among the blanks
      // that fill a text field.
      const bool fits = name.size() <= width && (name.empty() || name.back() != ' ');
      status = fits ? kFileFound : kNameDoesNotFit;
      return;
    }
    case SearchStep::kNoMore:
      status = start ? kNoFileMatches : kNoFurtherFile;
      return;
    case SearchStep::kFailed:
      // The same failure reads as no match at the start of a search, and as a broken one later.
      status = start ? kNoFileMatches : kSearchBroken;
      return;
  }
}

}  // namespace karvo
