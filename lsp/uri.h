#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace karvo::lsp {

/// The path a file URI names, percent-decoded, with / separators:
/// file:///tmp/a%20b.pli is /tmp/a b.pli, and file:///C:/src/a.pli (or
/// file:///c%3A/src/a.pli) is C:/src/a.pli. An authority other than empty
/// or localhost, another scheme, or a bad escape gives none.
std::optional<std::string> PathOfUri(std::string_view uri);

/// The file URI of an absolute path with / separators: every byte other
/// than a letter, a digit, one of -._~/ or a drive's colon percent-encoded.
std::string UriOfPath(std::string_view path);

/// The path of the document a request or notification is about, from its
/// params' textDocument.uri; none for a URI that names no file.
std::optional<std::string> DocumentPath(const nlohmann::json& params);

}  // namespace karvo::lsp
