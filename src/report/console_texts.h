#pragma once

#include <string_view>

namespace karvo {

/// The fixed texts the writing of the report shows on the console: scripts
/// and editors read them, so each stays exactly as it is, spelling included.
namespace console {

inline constexpr std::string_view kMatrixColumnOverflow = ">>>>> Matrix Column Overflow";

}  // namespace console
}  // namespace karvo
