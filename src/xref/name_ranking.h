#pragma once

#include <array>
#include <cstdint>

#include "analysis/run_tables.h"
#include "platform/text.h"

namespace karvo {

/// The columns of the call matrix: the distinct called names in ascending order.
struct Resolution {
  std::uint16_t distinctNameCount = 0;
  /// The name of column c (from 1) at index c - 1.
  std::array<Text<8>, kExternalCallCapacity> columnNames;
  /// Working storage of the ranking: entry numbers in name order.
  std::array<std::uint16_t, kExternalCallCapacity> entriesByName{};
};

/// Gives every ExternalCallTable entry in use the rank of its name among the
/// distinct names (dense, from 1, in unsigned byte order of the 8-character
/// names) and records the names of the columns.
void RankExternalNames(RunTables& tables, Resolution& resolution);

}  // namespace karvo
