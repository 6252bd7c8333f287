/*
 * Builds the text of a location in a string the caller owns; the stream form makes that string
 * first and writes it whole.
 */
#include "scan/place_text.h"

#include <charconv>

namespace karvo::scan {

void WritePlace(const Graph& graph, const Location& at, std::ostream& out) {
  std::string place;
  AppendPlace(graph, at, place);
  out << place;
}

void AppendPlace(const Graph& graph, const Location& at, std::string& line) {
  line += graph.files[at.file].path;
  line += ':';
  AppendNumber(at.line, line);
  line += ':';
  AppendNumber(at.column, line);
}

void AppendNumber(std::uint32_t number, std::string& line) {
  // The largest 32-bit number, 4294967295, has ten digits, so to_chars cannot run out of room.
  char digits[10];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  line.append(digits, end);
}

}  // namespace karvo::scan
