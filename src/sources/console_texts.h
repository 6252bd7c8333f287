#pragma once

#include <string_view>

namespace karvo {

/// The fixed texts the walk over the sources shows on the console: scripts
/// and editors read them, so each stays exactly as it is, spelling included.
namespace console {

inline constexpr std::string_view kTirgetFileNotFound = ">>>>> Tirget File not Found";
inline constexpr std::string_view kErrorAtGetFName = ">>>>> error at c_getfname";
inline constexpr std::string_view kProcessing = ">> ";
inline constexpr std::string_view kIsProcessing = " is processing.";
inline constexpr std::string_view kComplete = " << complete.";
inline constexpr std::string_view kTergetFile = " >>> Terget File(";
inline constexpr std::string_view kIsNotOpen = ") is not OPEN (";
inline constexpr std::string_view kNotOpenEnd = ")-";

}  // namespace console
}  // namespace karvo
