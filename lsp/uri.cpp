/*
 * Converts between file URIs and paths with / separators. Decoding checks the scheme and the
 * authority first, then undoes the escapes, and only then looks for a drive, so an escaped colon
 * is recognised too. Encoding goes byte by byte, so the path needs no particular character
 * encoding.
 */
#include "lsp/uri.h"

#include <cctype>

namespace karvo::lsp {

namespace {

constexpr std::string_view kScheme = "file://";
constexpr std::string_view kLocalhost = "localhost";
constexpr char kHexDigits[] = "0123456789ABCDEF";

int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(digit)));
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

std::optional<std::string> PercentDecoded(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded += text[i];
      continue;
    }
    // Both digits must be there: in a%2 the sign is at 1 and 1 + 2 reaches the size 3.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // %C3 gives 12 * 16 + 3 = 195, the byte 0xC3.
    decoded += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return decoded;
}

// C:/src, a path on a Windows drive.
bool StartsWithDrive(std::string_view path) {
  return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

bool IsUnreserved(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' ||
         c == '~' || c == '/';
}

}  // namespace

std::optional<std::string> PathOfUri(std::string_view uri) {
  if (uri.substr(0, kScheme.size()) != kScheme) return std::nullopt;
  const std::string_view rest = uri.substr(kScheme.size());
  const std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view authority = rest.substr(0, slash);
  if (!authority.empty() && authority != kLocalhost) return std::nullopt;
  // The slash is kept, so a decoded path has at least one character and the substr(1) below stays
  // in range.
  std::optional<std::string> path = PercentDecoded(rest.substr(slash));
  // A URI gives a drive's path as /C:/src.
  if (path && StartsWithDrive(std::string_view(*path).substr(1))) path->erase(0, 1);
  return path;
}

std::string UriOfPath(std::string_view path) {
  std::string uri(kScheme);
  const bool drive = StartsWithDrive(path);
  if (path.empty() || path[0] != '/') uri += '/';
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    if (IsUnreserved(c) || (drive && i == 1)) {
      uri += c;
      continue;
    }
    // Unsigned, so that a byte from 0x80 up gives an index from 0 to 15 after the shift.
    const auto byte = static_cast<unsigned char>(c);
    uri += '%';
    uri += kHexDigits[byte >> 4];
    uri += kHexDigits[byte & 0x0F];
  }
  return uri;
}

// A missing member or a uri that is no string throws a json exception; only a string naming no
// file gives none.
std::optional<std::string> DocumentPath(const nlohmann::json& params) {
  return PathOfUri(params.at("textDocument").at("uri").get_ref<const std::string&>());
}

}  // namespace karvo::lsp
