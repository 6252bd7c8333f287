/*
 * Turns the JSON text of a saved graph into a SavedGraph, or into one line that says what is wrong
 * with it. ParseSavedGraph parses the text, checks its outer shape, then fills procedures and
 * calls element by element through readers that give back a problem or nothing. The first problem
 * ends the work and empties the graph, so a caller gets a whole graph or a problem, not a mix.
 * Text that fails to parse is read a second time, by a SAX handler that finds the place.
 * ReadSavedGraph puts the reading of a file in front of the same path.
 */
#include "scan/saved_graph.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <nlohmann/json.hpp>

namespace karvo::scan {
namespace {

using Json = nlohmann::json;

/// Takes nothing of the JSON read but the place where it stops being JSON.
class ErrorPlace final : public nlohmann::json_sax<Json> {
 public:
  bool null() override { return true; }
  bool boolean(bool /*value*/) override { return true; }
  bool number_integer(number_integer_t /*value*/) override { return true; }
  bool number_unsigned(number_unsigned_t /*value*/) override { return true; }
  bool number_float(number_float_t /*value*/, const string_t& /*text*/) override { return true; }
  bool string(string_t& /*value*/) override { return true; }
  bool binary(binary_t& /*value*/) override { return true; }
  bool start_object(std::size_t /*size*/) override { return true; }
  bool key(string_t& /*value*/) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t /*size*/) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string& /*token*/,
                   const nlohmann::detail::exception& /*error*/) override {
    // False ends the parse at the first error; the other events return true so that it runs on to
    // there.
    position_ = position;
    return false;
  }

  /// The bytes read up to and with the first that is not JSON.
  std::size_t Position() const { return position_; }

 private:
  std::size_t position_ = 0;
};

// Where text stops being JSON, as line and column (bytes) from 1.
std::string NotJson(std::string_view text) {
  ErrorPlace place;
  Json::sax_parse(text, &place);
  // The position counts the offending byte itself, so one less is its offset; 0 is kept from
  // wrapping round. Text cut short fails one past its last byte, and min holds the offset within
  // the text for substr.
  const std::size_t at = std::min(text.size(), place.Position() > 0 ? place.Position() - 1 : 0);
  const std::string_view before = text.substr(0, at);
  const std::size_t line =
      1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t lineStart =
      before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
  return "not JSON: syntax error at line " + std::to_string(line) + ", column " +
         std::to_string(at - lineStart + 1);
}

std::string Element(const char* list, std::size_t index) {
  return std::string(list) + "[" + std::to_string(index) + "]";
}

// The string under key; a problem where it is missing or no string.
std::optional<std::string> ReadString(const Json& object, const char* key, const std::string& where,
                                      std::string& value) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) {
    return where + ": \"" + key + "\" is missing or not a string";
  }
  value = found->get<std::string>();
  return std::nullopt;
}

// A procedure's index, or null, under key; a problem for anything else.
std::optional<std::string> ReadIndex(const Json& object, const char* key, const std::string& where,
                                     std::size_t procedures, std::optional<std::uint32_t>& value) {
  const auto found = object.find(key);
  // A null is an answer, "none"; a missing key is not, and falls through to the problem below.
  if (found != object.end() && found->is_null()) {
    value.reset();
    return std::nullopt;
  }
  // The parser holds -1 as signed and 0.0 as float, so both fail here. The range is checked in 64
  // bits, before the value is narrowed to 32: 4294967296 would otherwise become 0 and pass for an
  // index.
  if (found == object.end() || !found->is_number_unsigned() ||
      found->get<std::uint64_t>() >= procedures) {
    return where + ": \"" + key + "\" is not a procedure's id or null";
  }
  value = found->get<std::uint32_t>();
  return std::nullopt;
}

std::optional<std::string> ReadProcedure(const Json& object, std::size_t index,
                                         std::size_t procedures, SavedProcedure& procedure) {
  const std::string where = Element("procedures", index);
  // Comes before the lookups: find on a value that is no object finds nothing, and the problem
  // would then blame a missing key.
  if (!object.is_object()) return where + " is not an object";
  const auto id = object.find("id");
  // Parents and callers are used as indexes into the list, so an id must equal its place in it;
  // this also refuses gaps and duplicates.
  if (id == object.end() || !id->is_number_unsigned() || id->get<std::uint64_t>() != index) {
    return where + ": \"id\" is not " + std::to_string(index);
  }
  if (auto problem = ReadString(object, "name", where, procedure.name)) return problem;
  if (auto problem = ReadString(object, "file", where, procedure.file)) return problem;
  // The range is that of the whole list, so a parent may stand after its child. Circles can
  // therefore be looked for only once every procedure is read.
  return ReadIndex(object, "parent", where, procedures, procedure.parent);
}

std::optional<std::string> ReadCall(const Json& object, std::size_t index, std::size_t procedures,
                                    SavedCall& call) {
  const std::string where = Element("calls", index);
  if (!object.is_object()) return where + " is not an object";
  if (auto problem = ReadIndex(object, "caller", where, procedures, call.caller)) return problem;
  if (auto problem = ReadString(object, "name", where, call.name)) return problem;
  return ReadString(object, "file", where, call.file);
}

// The first procedure whose parents come round to one of them again.
std::optional<std::string> ParentsInACircle(const std::vector<SavedProcedure>& procedures) {
  // kOnWalk marks the procedures of the walk under way, kRooted those whose parents are known to
  // end. A procedure is walked from kUnseen only once, so the work grows with the list and not
  // with the depth of nesting.
  enum class State : std::uint8_t { kUnseen, kOnWalk, kRooted };
  std::vector<State> states(procedures.size(), State::kUnseen);
  for (std::size_t p = 0; p < procedures.size(); ++p) {
    std::vector<std::size_t> walk;
    std::optional<std::size_t> at = p;
    while (at && states[*at] == State::kUnseen) {
      states[*at] = State::kOnWalk;
      walk.push_back(*at);
      at = procedures[*at].parent;
    }
    // With 1 the child of 2 and 2 the child of 1, the walk from 1 marks both and comes back to 1,
    // which is named. A walk that starts outside a circle names the procedure where it enters it,
    // not its own start.
    if (at && states[*at] == State::kOnWalk) {
      return Element("procedures", *at) + ": its parents run in a circle";
    }
    // Without this, a later walk that reached these would take them for its own and report a
    // circle.
    for (std::size_t walked : walk) states[walked] = State::kRooted;
  }
  return std::nullopt;
}

// The list under key; none where it is missing or no array.
const Json* List(const Json& graph, const char* key) {
  // The pointer leads into graph, which must outlive it and stay unchanged.
  const auto found = graph.find(key);
  return found != graph.end() && found->is_array() ? &*found : nullptr;
}

struct Closer {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::optional<std::string> ReadWholeFile(const std::string& path, std::string& text) {
  const std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::string(std::strerror(errno));
  std::array<char, std::size_t{1} << 16> piece{};
  // Cleared so that a value other than 0 after the loop comes from the reading; EIO stands in when
  // none was set.
  errno = 0;
  for (std::size_t count; (count = std::fread(piece.data(), 1, piece.size(), file.get())) > 0;) {
    text.append(piece.data(), count);
  }
  if (std::ferror(file.get())) return std::string(std::strerror(errno != 0 ? errno : EIO));
  return std::nullopt;
}

}  // namespace

SavedGraphResult ParseSavedGraph(std::string_view text) {
  SavedGraphResult result;
  // The false turns exceptions off: bad text gives a discarded value instead.
  const Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    result.problem = NotJson(text);
    return result;
  }
  if (!json.is_object()) {
    result.problem = "not a graph of karvo-scan: the JSON is not an object";
    return result;
  }
  const Json* procedures = List(json, "procedures");
  const Json* calls = List(json, "calls");
  if (procedures == nullptr || calls == nullptr) {
    result.problem = std::string("not a graph of karvo-scan: no \"") +
                     (procedures == nullptr ? "procedures" : "calls") + "\" list";
    return result;
  }
  SavedGraph& graph = result.graph;
  graph.procedures.resize(procedures->size());
  for (std::size_t p = 0; p < graph.procedures.size() && !result.problem; ++p) {
    result.problem = ReadProcedure((*procedures)[p], p, procedures->size(), graph.procedures[p]);
  }
  // Waits for every procedure to be read without a problem, since the walk follows parents as
  // indexes without checking their range.
  if (!result.problem) result.problem = ParentsInACircle(graph.procedures);
  graph.calls.resize(calls->size());
  for (std::size_t c = 0; c < graph.calls.size() && !result.problem; ++c) {
    result.problem = ReadCall((*calls)[c], c, procedures->size(), graph.calls[c]);
  }
  // Drops what was read before the fault.
  if (result.problem) result.graph = SavedGraph();
  return result;
}

SavedGraphResult ReadSavedGraph(const std::string& path) {
  std::string text;
  if (auto problem = ReadWholeFile(path, text)) return {SavedGraph(), std::move(problem)};
  return ParseSavedGraph(text);
}

}  // namespace karvo::scan
