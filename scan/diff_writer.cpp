/*
 * Writes the differences between two graphs, as lines of text or as one JSON object. The line form
 * goes through the changes once, in their order. The JSON form first parts them into procedures
 * and calls, then turns each into a small object as its list is written.
 */
#include "scan/diff_writer.h"

#include <nlohmann/json.hpp>

#include "scan/json_pieces.h"

namespace karvo::scan {
namespace {

using Json = nlohmann::ordered_json;

// An added edge shows its new count and a removed one its old count; a count going from 1 to 2 is
// written as 1 -> 2.
void WriteCounts(const GraphChange& change, std::ostream& out) {
  switch (change.change) {
    case Change::kAdded:
      out << change.newCount;
      break;
    case Change::kRemoved:
      out << change.oldCount;
      break;
    case Change::kChanged:
      out << change.oldCount << " -> " << change.newCount;
      break;
  }
}

Json ProcedureJson(const GraphChange& change) {
  return {{"change", view::ChangeName(change.change)},
          {"file", change.file},
          {"procedure", change.procedure.value_or("")}};
}

// A missing caller becomes null here, where the line form writes -. The ordered JSON type keeps
// the keys in the order listed.
Json CallJson(const GraphChange& change) {
  return {{"change", view::ChangeName(change.change)},
          {"file", change.file},
          {"caller", change.procedure ? Json(*change.procedure) : Json(nullptr)},
          {"name", change.name.value_or("")},
          {"old", change.oldCount},
          {"new", change.newCount}};
}

// The changes of one kind, as a JSON list under its key.
void WriteList(const char* key, const std::vector<const GraphChange*>& changes,
               Json (*element)(const GraphChange&), std::ostream& out) {
  out << "  " << Json(key).dump() << ": ";
  WriteJsonArray(
      changes.size(), [&](std::size_t i) { return element(*changes[i]); }, 1, out);
}

}  // namespace

void WriteDiffLines(const std::vector<GraphChange>& changes, std::ostream& out) {
  for (const GraphChange& change : changes) {
    out << view::ChangeMark(change.change) << ' ' << change.file << ": ";
    // Procedures leave the loop here, because the code below dereferences the name of a call.
    if (change.IsProcedure()) {
      out << "procedure " << *change.procedure << '\n';
      continue;
    }
    out << change.procedure.value_or("-") << " calls " << *change.name << " (";
    WriteCounts(change, out);
    out << ")\n";
  }
}

void WriteDiffJson(const std::vector<GraphChange>& changes, std::ostream& out) {
  // The lists point into changes, which must stay unaltered until both are written; each keeps the
  // order of changes.
  std::vector<const GraphChange*> procedures;
  std::vector<const GraphChange*> calls;
  for (const GraphChange& change : changes) {
    (change.IsProcedure() ? procedures : calls).push_back(&change);
  }
  out << "{\n";
  WriteList("procedures", procedures, ProcedureJson, out);
  out << ",\n";
  WriteList("calls", calls, CallJson, out);
  out << "\n}\n";
}

}  // namespace karvo::scan
