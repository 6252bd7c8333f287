#pragma once

#include <string_view>

namespace karvo {

/// The directory part of a search pattern, up to and including its last
/// directory separator; empty for the current directory.
std::string_view SearchDirectory(std::string_view pattern);

/// Whether two paths, each a directory part and a name, name the same file
/// by their text: byte for byte where names are compared so.
bool SamePath(std::string_view a, std::string_view b);

}  // namespace karvo
