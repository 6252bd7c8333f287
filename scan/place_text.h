#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "scan/graph.h"

namespace karvo::scan {

/// Writes a place as editors jump to it, FILE:LINE:COL, the file by its path.
void WritePlace(const Graph& graph, const Location& at, std::ostream& out);

/// The same, appended to a line being made.
void AppendPlace(const Graph& graph, const Location& at, std::string& line);

/// A number in decimal, appended to a line being made.
void AppendNumber(std::uint32_t number, std::string& line);

}  // namespace karvo::scan
