#pragma once

#include <cstdint>
#include <map>
#include <string_view>

#include "scan/graph.h"

namespace karvo::scan {

/// Columns counted in UTF-16 code units from 1, as SARIF counts them by
/// default, for places whose column is counted in bytes.
using Utf16Columns = std::map<Location, std::uint32_t>;

/// The UTF-16 code units of the bytes read as UTF-8, each byte that belongs
/// to no well-formed sequence one unit (as U+FFFD stands for it).
std::uint32_t Utf16Units(std::string_view bytes);

/// The UTF-16 columns of the findings' places, their lines read again from
/// the graph's files, each file once and in pieces. Of a line only the bytes
/// before its last finding are held. A file that can no longer be read gives
/// no columns; its places keep their byte columns.
Utf16Columns FindingColumns(const Graph& graph);

}  // namespace karvo::scan
