/*
 * Checks that an array written element by element has the same bytes as the dump of the whole
 * document around it. Each list of elements is wrapped in objects twice, once as a value and once
 * as text, at depths 0 to 3.
 */
#include "scan/json_pieces.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace karvo::scan {
namespace {

using Json = nlohmann::ordered_json;

std::string Indent(int depth) { return std::string(2 * static_cast<std::size_t>(depth), ' '); }

/// The elements inside depth containers, an object's key naming each, as
/// WriteJsonArray writes them and as dump(2) writes the whole document.
void ExpectSameAsWhole(const Json& elements, int depth) {
  Json whole = elements;
  // The double braces make an object, since the library reads a list of string-led pairs as keys
  // and values.
  for (int level = 0; level < depth; ++level) whole = {{"key", whole}};
  std::ostringstream out;
  for (int level = 0; level < depth; ++level) out << "{\n" << Indent(level + 1) << "\"key\": ";
  WriteJsonArray(
      elements.size(), [&](std::size_t i) { return elements[i]; }, depth, out);
  // Closes the innermost object first: depth 2 indents by two blanks, then none.
  for (int level = depth; level-- > 0;) out << '\n' << Indent(level) << '}';
  EXPECT_EQ(out.str(), whole.dump(2)) << "depth " << depth << ": " << elements.dump();
}

TEST(WriteJsonArray, WritesWhatTheWholeDocumentsDumpWrites) {
  const std::vector<Json> cases = {
      Json::array(),
      Json::array({1, "two", nullptr, true}),
      Json::array({Json::object(), Json::array(), Json::array({Json::array({1, 2}), 3})}),
      Json::array({{{"name", "A\nB \"quoted\""},
                    {"entries", Json::array()},
                    {"at", {{"file", "a.pli"}, {"line", 3}}}}}),
  };
  for (const Json& elements : cases) {
    for (int depth = 0; depth < 4; ++depth) ExpectSameAsWhole(elements, depth);
  }
}

}  // namespace
}  // namespace karvo::scan
