#pragma once

#include <cstddef>
#include <string>

namespace karvo::view {

/// What went wrong, for the one message a run shows.
struct Problem {
  std::string message;
  /// The line of the report it was found on, counted from 1; 0 when it is
  /// not tied to a line.
  std::size_t line = 0;
};

}  // namespace karvo::view
