#include "scan/place_text.h"

namespace karvo::scan {

void WritePlace(const Graph& graph, const Location& at, std::ostream& out) {
  out << graph.files[at.file].path << ':' << at.line << ':' << at.column;
}

}  // namespace karvo::scan
