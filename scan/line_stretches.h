#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace karvo::scan {

/// A stretch of one line of a file, to read again: at most count bytes of
/// the line, from its byte from on (0 for the line's start).
struct LineStretch {
  std::uint32_t line = 0;
  std::size_t from = 0;
  std::size_t count = 0;
};

/// Reads the file again for the stretches, which are in line order, one per
/// line: in pieces of 64 KiB, holding only the stretch being read. For each
/// stretch whose line the file holds, take is given its index, its bytes
/// (the line end's LF left out, a CR before it kept) and the length of the
/// whole line. A file that cannot be opened, or whose reading fails, gives
/// none after the failure.
void ReadLineStretches(const std::string& path, const std::vector<LineStretch>& stretches,
                       const std::function<void(std::size_t stretch, std::string_view bytes,
                                                std::size_t lineLength)>& take);

}  // namespace karvo::scan
