#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scan/graph.h"

namespace karvo::scan {

/// The most of a line's text kept for its call sites: a longer line is
/// kept as this many bytes around its first call site, with "..." where it
/// was cut, so that a page holds at most about 300 bytes per call site.
constexpr std::size_t kLineTextBytes = 200;

/// The texts of the lines the graph's calls stand on, each line once.
struct CallLines {
  /// The texts, without their line ends, in the order of the calls.
  std::vector<std::string> texts;
  /// By call: the index of its line's text; none where its file could no
  /// longer be read.
  std::vector<std::optional<std::uint32_t>> ofCall;
};

/// Reads the lines of the graph's calls again from their files, each file
/// once and in pieces of 64 KB, holding of each file only the line being read.
CallLines ReadCallLines(const Graph& graph);

}  // namespace karvo::scan
