#pragma once

#include <cstddef>
#include <string_view>

namespace karvo {

/// The fixed texts the run itself shows on the console; each subsystem keeps
/// the texts it shows in a console_texts.h of its own folder. Scripts and
/// editors read them, so each stays exactly as it is, spelling included.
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

// The end of the run: the report's name.
inline constexpr std::string_view kOutputFileName = ">>>>> Output File Name :";
inline constexpr std::string_view kOutputFileNotWritten = ">>>>> Output File not Written :";

}  // namespace console
}  // namespace karvo
