#pragma once

#include <cstdint>
#include <optional>

#include "scan/location.h"

namespace karvo::scan {

/// A value or none, in the room of the value alone: none is a value that no
/// graph holds, Sentinel::None(). A std::optional takes four bytes more for
/// an index and for a location, for each of the millions of call sites of a
/// large code base. It reads, converts and compares as a std::optional does:
/// none is equal only to none, and before every value.
template <typename T, typename Sentinel>
class PackedOptional {
 public:
  PackedOptional() = default;
  // Converting, as std::optional does, so that either takes the other's place.
  PackedOptional(std::nullopt_t /*none*/) {}
  PackedOptional(const T& value) : value_(value) {}
  PackedOptional(const std::optional<T>& value) : value_(value ? *value : Sentinel::None()) {}
  operator std::optional<T>() const {
    return has_value() ? std::optional<T>(value_) : std::nullopt;
  }

  bool has_value() const { return !(value_ == Sentinel::None()); }
  explicit operator bool() const { return has_value(); }
  const T& operator*() const { return value_; }
  const T* operator->() const { return &value_; }

  friend bool operator==(const PackedOptional& a, const PackedOptional& b) {
    return a.value_ == b.value_;
  }
  friend bool operator!=(const PackedOptional& a, const PackedOptional& b) { return !(a == b); }
  friend bool operator<(const PackedOptional& a, const PackedOptional& b) {
    return b.has_value() && (!a.has_value() || a.value_ < b.value_);
  }
  // Compared with a value, none or a std::optional, on either side, as with
  // another of these: each an exact match, so that none is taken for the
  // standard's comparison of an optional with a value, which tells two nones
  // apart.
  friend bool operator==(const PackedOptional& a, const T& b) { return a == PackedOptional(b); }
  friend bool operator==(const PackedOptional& a, std::nullopt_t /*none*/) {
    return !a.has_value();
  }
  friend bool operator==(const PackedOptional& a, const std::optional<T>& b) {
    return a == PackedOptional(b);
  }
  friend bool operator==(const T& a, const PackedOptional& b) { return b == a; }
  friend bool operator==(std::nullopt_t none, const PackedOptional& b) { return b == none; }
  friend bool operator==(const std::optional<T>& a, const PackedOptional& b) { return b == a; }
  friend bool operator!=(const PackedOptional& a, const T& b) { return !(a == b); }
  friend bool operator!=(const PackedOptional& a, std::nullopt_t none) { return !(a == none); }
  friend bool operator!=(const PackedOptional& a, const std::optional<T>& b) { return !(a == b); }
  friend bool operator!=(const T& a, const PackedOptional& b) { return !(b == a); }
  friend bool operator!=(std::nullopt_t none, const PackedOptional& b) { return !(b == none); }
  friend bool operator!=(const std::optional<T>& a, const PackedOptional& b) { return !(b == a); }

 private:
  T value_ = Sentinel::None();
};

/// No graph or scan holds 2^32 - 1 procedures, blocks, declarations or files.
struct NoIndex {
  static constexpr std::uint32_t None() { return 0xFFFFFFFF; }
};
struct NoLocation {
  static constexpr Location None() { return Location{NoIndex::None(), 0, 0}; }
};

/// An index in a list of the graph or of a scan, or none, in four bytes.
using OptionalIndex = PackedOptional<std::uint32_t, NoIndex>;
/// A location in a file of the graph, or none, in twelve bytes.
using OptionalLocation = PackedOptional<Location, NoLocation>;

}  // namespace karvo::scan
