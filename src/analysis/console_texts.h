#pragma once

#include <string_view>

namespace karvo {

/// The fixed texts the analysis of a source shows on the console: scripts
/// and editors read them, so each stays exactly as it is, spelling included.
namespace console {

inline constexpr std::string_view kFoundProc = "--FOUND PROC";
inline constexpr std::string_view kFoundCall = "--FOUND CALL";
inline constexpr std::string_view kAnalizeStep2 = " ANALIZE STEP.2";
inline constexpr std::string_view kInternalTableOverflow = ">>>>> Internal Table Overflow";
inline constexpr std::string_view kReadError =
    " >>> Read Error: the rest of the file is not analysed";

}  // namespace console
}  // namespace karvo
