#pragma once

#include <string>
#include <string_view>

namespace karvo::view {

/// The text with every byte that does not belong to a well-formed UTF-8
/// sequence replaced by U+FFFD. The report holds bytes: a name cut at 8
/// characters can end inside a sequence, and pages and graphs want UTF-8.
std::string ValidUtf8(std::string_view text);

}  // namespace karvo::view
