#pragma once

#include <string_view>

#include "view/format_writer.h"

namespace karvo::view {

/// The names of the formats, as the usage line gives them.
constexpr std::string_view kFormatNames = "html|dot|json|quickfix";
constexpr std::string_view kDefaultFormat = "html";

/// The writer of the format of that name, or nullptr for no such format.
const FormatWriter* FindFormat(std::string_view name);

}  // namespace karvo::view
