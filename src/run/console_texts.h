#pragma once

#include <cstddef>
#include <string_view>

namespace karvo {

/// Every fixed text the program shows on the console, in one place: scripts
/// and editors read them, so each stays exactly as it is, spelling included.
namespace console {

/// A line of the banner or the help screen: its text behind so many blanks,
/// filled with blanks to its width.
struct ScreenLine {
  std::size_t leadingBlanks;
  std::string_view text;
  std::size_t width;
};

/// The banner's first two lines stand on one console line, as do the last
/// two of it. KARVO_VERSION is the project's version, set by the build.
inline constexpr ScreenLine kBanner[] = {
    {0, "KARVO (Trelmon) version " KARVO_VERSION, 51},
    {0, "Call matrix of PL1 source files", 34},
    {33, "Free software, provided without any warranty.", 79},
    {33, "Reports every CALL by source file and by name.", 79},
};

inline constexpr ScreenLine kHelpScreen[] = {
    {0, "Command format : KARVO Target-file-name-group [/T]", 52},
    {0, "------------------------------------------------------------------------------", 79},
    {10, "Target-file-name-group : PL1 Program Source File(s)", 63},
    {10, "/T                     : add TAG Jump information", 59},
    {10, "Output file name is  Target-file-name-group + '.XRF'", 63},
    {12, "Example.1  C:\\SRC\\AA*.*   ==>   C:\\SRC\\AA.XRF", 58},
    {19, ".2  C:\\SRC\\*.*     ==>   C:\\SRC\\yymmdd.XRF", 62},
};

// The walk over the sources.
inline constexpr std::string_view kTirgetFileNotFound = ">>>>> Tirget File not Found";
inline constexpr std::string_view kErrorAtGetFName = ">>>>> error at c_getfname";
inline constexpr std::string_view kProcessing = ">> ";
inline constexpr std::string_view kIsProcessing = " is processing.";
inline constexpr std::string_view kComplete = " << complete.";
inline constexpr std::string_view kTergetFile = " >>> Terget File(";
inline constexpr std::string_view kIsNotOpen = ") is not OPEN (";
inline constexpr std::string_view kNotOpenEnd = ")-";

// The analysis of a source.
inline constexpr std::string_view kFoundProc = "--FOUND PROC";
inline constexpr std::string_view kFoundCall = "--FOUND CALL";
inline constexpr std::string_view kAnalizeStep2 = " ANALIZE STEP.2";
inline constexpr std::string_view kInternalTableOverflow = ">>>>> Internal Table Overflow";
inline constexpr std::string_view kReadError =
    " >>> Read Error: the rest of the file is not analysed";

// The report.
inline constexpr std::string_view kMatrixColumnOverflow = ">>>>> Matrix Column Overflow";
inline constexpr std::string_view kOutputFileName = ">>>>> Output File Name :";
inline constexpr std::string_view kOutputFileNotWritten = ">>>>> Output File not Written :";

}  // namespace console
}  // namespace karvo
