#pragma once

#include <cstddef>
#include <string>

namespace karvo::view {

/// How much of a name its source holds.
enum class Shown {
  kWhole,
  /// The start of it: the line was cut there, so it may go on.
  kStart,
  /// Nothing: the line was cut before it.
  kMissing,
};

/// A name for a reader: the name, its start followed by "...", or
/// "(column N)" for the column counted from 0 when nothing of it is held.
/// Names never hold a `.` where they can be cut, so the marks cannot be
/// mistaken for part of one.
std::string ShownLabel(const std::string& name, Shown shown, std::size_t column);

}  // namespace karvo::view
