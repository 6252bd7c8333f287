/*
 * Compares texts as blank-padded fields and turns numbers into digits of a fixed width.
 */
#include "platform/text.h"

namespace karvo {

int ComparePadded(std::string_view a, std::string_view b) {
  const std::size_t length = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < length; ++i) {
    const auto left = static_cast<unsigned char>(i < a.size() ? a[i] : ' ');
    const auto right = static_cast<unsigned char>(i < b.size() ? b[i] : ' ');
    if (left != right) return left < right ? -1 : 1;
  }
  return 0;
}

void PutDigits(char* out, std::size_t width, std::uint32_t value) {
  // The lowest digit comes first, so the field fills from the right: 123456 in 5 places leaves
  // 23456.
  for (std::size_t i = width; i > 0; --i) {
    out[i - 1] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

}  // namespace karvo
