#include "platform/search_path.h"

namespace karvo {

std::string_view SearchDirectory(std::string_view pattern) {
  const std::size_t slash = pattern.rfind('/');
  return slash == std::string_view::npos ? std::string_view{} : pattern.substr(0, slash + 1);
}

bool SamePath(std::string_view a, std::string_view b) { return a == b; }

}  // namespace karvo
