#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karvo::scan {

/// A procedure of a graph that karvo-scan saved as JSON.
struct SavedProcedure {
  std::string name;
  /// The path of the file where its first label stands.
  std::string file;
  /// The procedure it is nested in, by its index; none for one nested in none.
  std::optional<std::uint32_t> parent;
};

/// A call site of a saved graph.
struct SavedCall {
  /// The procedure it stands in, by its index; none outside every procedure.
  std::optional<std::uint32_t> caller;
  std::string name;
  /// The path of the file where the call stands.
  std::string file;
};

/// What a comparison of two graphs needs of each: its procedures and its
/// calls, in the order saved.
struct SavedGraph {
  std::vector<SavedProcedure> procedures;
  std::vector<SavedCall> calls;
};

struct SavedGraphResult {
  SavedGraph graph;
  /// Why the text is no saved graph: one line, without the file's name.
  std::optional<std::string> problem;
};

/// Reads a graph from the text of karvo-scan's json output. It takes the
/// lists "procedures" (each "id" its index, "name", "file", "parent") and
/// "calls" ("caller", "name", "file"); keys it does not know, as a later
/// version may write them, are passed over. The problem names the first
/// fault: text that is not JSON (with its line and column), a list or key
/// missing or of another type, an index that names no procedure, parents
/// that run in a circle.
SavedGraphResult ParseSavedGraph(std::string_view text);

/// Reads the file of that path as ParseSavedGraph reads its text; a file
/// that cannot be read gives the system's reason.
SavedGraphResult ReadSavedGraph(const std::string& path);

}  // namespace karvo::scan
