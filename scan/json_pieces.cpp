#include "scan/json_pieces.h"

#include <string>

namespace karvo::scan {

namespace {

std::string Indent(int depth) { return std::string(2 * static_cast<std::size_t>(depth), ' '); }

/// Writes the value as dump(2) writes it inside depth containers: its first
/// line where the output stands, its further lines indented two blanks per
/// level more.
void WriteJsonValue(const nlohmann::ordered_json& value, int depth, std::ostream& out) {
  // A string's line end is written escaped, so every LF of the text ends a
  // line of the layout.
  const std::string text = value.dump(2);
  const std::string lineStart = "\n" + Indent(depth);
  std::size_t from = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos;
       from = end + 1, end = text.find('\n', from)) {
    out.write(text.data() + from, static_cast<std::streamsize>(end - from));
    out << lineStart;
  }
  out.write(text.data() + from, static_cast<std::streamsize>(text.size() - from));
}

}  // namespace

void WriteJsonArray(std::size_t count,
                    const std::function<nlohmann::ordered_json(std::size_t)>& element, int depth,
                    std::ostream& out) {
  if (count == 0) {
    out << "[]";
    return;
  }
  const std::string elementStart = Indent(depth + 1);
  out << "[\n";
  for (std::size_t i = 0; i < count; ++i) {
    if (i != 0) out << ",\n";
    out << elementStart;
    WriteJsonValue(element(i), depth + 1, out);
  }
  out << '\n' << Indent(depth) << ']';
}

}  // namespace karvo::scan
