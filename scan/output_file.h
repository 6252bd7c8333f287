#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace karvo::scan {

/// Takes the pieces of an output, in order.
using OutputPieces = std::function<void(std::string_view)>;

/// Writes the bytes that fill hands on, piece by piece, to a new file beside
/// path and renames it over path once it is complete, so that path never
/// stands for half an output and no copy of the output is held; on failure
/// path is left as it was. Returns the system's reason for a failure.
std::optional<std::string> ReplaceOutputFile(const std::string& path,
                                             const std::function<void(const OutputPieces&)>& fill);

}  // namespace karvo::scan
