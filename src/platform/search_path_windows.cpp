#include "platform/search_path.h"

namespace karvo {
namespace {

// Windows compares names without regard to case, and takes "/" for "\".
char Folded(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  return c == '/' ? '\\' : c;
}

}  // namespace

// A drive ("C:") ends a directory part as well as "\" and "/" do.
std::string_view SearchDirectory(std::string_view pattern) {
  const std::size_t separator = pattern.find_last_of(":\\/");
  if (separator == std::string_view::npos) return {};
  return pattern.substr(0, separator + 1);
}

bool SamePath(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Folded(a[i]) != Folded(b[i])) return false;
  }
  return true;
}

}  // namespace karvo
