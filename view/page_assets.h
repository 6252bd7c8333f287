#pragma once

#include <string_view>

namespace karvo::view {

/// The page's style sheet, view/page/page.css, built into the program.
std::string_view PageStyle();

/// The page's script, view/page/page.js, built into the program.
std::string_view PageScript();

}  // namespace karvo::view
