#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "analysis/run_tables.h"
#include "platform/text.h"

namespace karvo {

constexpr std::uint16_t kSourceListCapacity = 200;
/// Line numbers are kept modulo this, the five digits a report can show.
constexpr std::uint32_t kLineNumberModulus = 100000;

struct CallEntry {
  Text<32> calleeName;  ///< the word after CALL, quotes included
  std::uint32_t callLine = 0;
};

/// The declarations and calls of the current source.
struct SourceLists {
  std::array<Text<32>, kSourceListCapacity> procedureList;
  std::uint16_t procedureCount = 0;
  std::array<CallEntry, kSourceListCapacity> callList;
  std::uint16_t callListCount = 0;
  /// Calls of the current source handed to the insertion.
  std::uint16_t fileCallsPassed = 0;
  /// Set when the insertion found ExternalCallTable full.
  bool tableOverflow = false;
};

void ClearSourceLists(SourceLists& lists);

/// Append to the lists; false, and nothing recorded, when the list is full.
/// A called name is cut to 32 characters.
bool AddProcedure(SourceLists& lists, const Text<32>& name);
bool AddCall(SourceLists& lists, std::string_view calleeName, std::uint32_t lineNumber);

/// True when the source declares a procedure of exactly this name.
bool IsLocalProcedure(const SourceLists& lists, const Text<32>& name);

enum class InsertResult { kNewEntry, kCounted, kTableFull };

/// Enters a call of name on line (already modulo 100000) into the run of
/// ExternalCallTable of the given source: a name whose first 8 characters the
/// run already holds is counted there, any other takes the next free entry.
InsertResult InsertExternalCall(RunTables& tables, std::uint16_t source, const Text<32>& name,
                                std::uint32_t line);

/// Ends the source's run of ExternalCallTable after its last insertion.
void CloseSourceRun(RunTables& tables, std::uint16_t source);

}  // namespace karvo
