#pragma once

#include <array>

#include "platform/system.h"

namespace karvo {

/// The group text, NUL-terminated.
using SearchPattern = std::array<char, 51>;
/// "0" starts a new search, any other first character continues it.
using SearchMode = std::array<char, 2>;
/// A found bare name, cut to 32 characters, NUL-terminated.
using FoundName = std::array<char, 33>;

/// Answers of the enumeration routine in its status character.
constexpr char kFileFound = '0';
constexpr char kNoFurtherFile = '1';
constexpr char kNoFileMatches = '9';
/// The directory could not be read any further while a search went on.
constexpr char kSearchBroken = '8';
/// A file was found whose name the 32 characters cannot hold exactly: it is
/// longer, or it ends in a blank. found holds its first 32 characters.
constexpr char kNameDoesNotFit = '2';

/// The enumeration routine over the system's wildcard directory search: with
/// mode "0" the first match of the pattern, otherwise the next one. On a match
/// its name goes into found, and status is kFileFound (or kNameDoesNotFit);
/// otherwise found is left untouched and status tells why.
void c_GETFNAME(System& system, const SearchPattern& pattern, const SearchMode& mode,
                FoundName& found, char& status);

}  // namespace karvo
