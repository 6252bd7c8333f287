#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace karvo {

/// Compares two texts byte by byte on their unsigned values, the shorter one
/// taken as if filled with blanks to the length of the longer one.
/// Returns a negative number, 0 or a positive number.
int ComparePadded(std::string_view a, std::string_view b);

/// A fixed-width text field of single bytes, filled with blanks behind its
/// content. A value placed into it is cut on the right at the width.
template <std::size_t N>
class Text {
 public:
  static constexpr std::size_t kWidth = N;

  Text() { Clear(); }
  explicit Text(std::string_view value) { Assign(value); }

  void Clear() { bytes_.fill(' '); }

  /// Places value from the first position: cut at the width, blanks behind.
  void Assign(std::string_view value) {
    const std::size_t length = std::min(value.size(), N);
    std::copy_n(value.data(), length, bytes_.data());
    std::fill(bytes_.begin() + length, bytes_.end(), ' ');
  }

  /// All N characters, trailing blanks included.
  std::string_view View() const { return {bytes_.data(), N}; }

  /// The characters before the first blank (all N when there is none).
  std::string_view UpToBlank() const {
    const std::string_view all = View();
    return all.substr(0, std::min(all.find(' '), N));
  }

  /// The characters without the trailing blanks.
  std::string_view Trimmed() const {
    const std::string_view all = View();
    const std::size_t last = all.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : all.substr(0, last + 1);
  }

  bool IsBlank() const { return Trimmed().empty(); }

  char* Data() { return bytes_.data(); }
  char& operator[](std::size_t index) { return bytes_[index]; }
  char operator[](std::size_t index) const { return bytes_[index]; }

  /// Equality and order as text fields compare: blank-padded, unsigned bytes.
  bool operator==(std::string_view other) const { return ComparePadded(View(), other) == 0; }
  bool operator!=(std::string_view other) const { return !(*this == other); }
  template <std::size_t M>
  bool operator==(const Text<M>& other) const {
    return ComparePadded(View(), other.View()) == 0;
  }
  template <std::size_t M>
  bool operator!=(const Text<M>& other) const {
    return !(*this == other);
  }
  template <std::size_t M>
  bool operator<(const Text<M>& other) const {
    return ComparePadded(View(), other.View()) < 0;
  }

 private:
  std::array<char, N> bytes_;
};

/// Writes value as exactly width decimal digits with leading zeros; a value
/// too large keeps its low-order digits.
void PutDigits(char* out, std::size_t width, std::uint32_t value);

}  // namespace karvo
