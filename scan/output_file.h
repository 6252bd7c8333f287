#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace karvo::scan {

/// Writes the bytes to a new file beside path and renames it over path once
/// it is complete, so that path never stands for half an output; on failure
/// path is left as it was. Returns the system's reason for a failure.
std::optional<std::string> ReplaceOutputFile(const std::string& path, std::string_view bytes);

}  // namespace karvo::scan
