#pragma once

#include <nlohmann/json.hpp>

namespace karvo::lsp {

/// How positions count characters within a line.
enum class PositionEncoding {
  kUtf16,  ///< UTF-16 code units, the protocol's default
  kUtf8,   ///< bytes, when the client offers "utf-8"
};

/// What the client said of itself in its initialize request.
struct ClientSession {
  PositionEncoding positionEncoding = PositionEncoding::kUtf16;
  /// The initialize request's params as the client sent them; null before.
  nlohmann::json initializeParams;
};

}  // namespace karvo::lsp
