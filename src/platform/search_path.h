#pragma once

#include <string_view>

namespace karvo {

/// The directory part of a search pattern, up to and including its last
/// directory separator; empty for the current directory.
std::string_view SearchDirectory(std::string_view pattern);

}  // namespace karvo
