#pragma once

#include <cstdint>

namespace karvo::view {

/// What became of something from the older of two compared files to the
/// newer: a source, a name, a call or a procedure.
enum class Change : std::uint8_t { kAdded, kRemoved, kChanged };

/// The mark that begins a difference's line: + added, - removed, ~ changed.
char ChangeMark(Change change);

/// The change's name in the JSON of a difference: added, removed, changed.
const char* ChangeName(Change change);

}  // namespace karvo::view
