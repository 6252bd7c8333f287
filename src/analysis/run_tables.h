#pragma once

#include <array>
#include <cstdint>

#include "platform/text.h"

namespace karvo {

constexpr std::uint16_t kSourceTableCapacity = 300;
constexpr std::uint16_t kExternalCallCapacity = 4000;

/// One source file of the run.
struct SourceEntry {
  Text<8> stemName;
  Text<15> fullName;
  /// Numbers (from 1) of the file's first and last ExternalCallTable
  /// entries; 0 while it has none.
  std::uint16_t firstCall = 0;
  std::uint16_t lastCall = 0;
};

/// One name that one source calls without declaring it.
struct ExternalCall {
  Text<8> extName;
  std::uint32_t firstLine = 0;  ///< line of the first call, modulo 100000
  std::uint32_t callCount = 0;
  std::uint32_t nameRank = 0;  ///< 0 until the names are ranked
};

/// What the analysis of the sources gathers for the resolution and the
/// report. The entries of one source form one run of ExternalCallTable;
/// every entry behind the ones in use is blank and zero.
struct RunTables {
  std::array<SourceEntry, kSourceTableCapacity> sourceTable;
  std::uint16_t sourceCount = 0;  ///< entries of sourceTable in use
  std::array<ExternalCall, kExternalCallCapacity> externalCallTable;
  std::uint16_t externalEntryCount = 0;

  /// Entries are numbered from 1.
  SourceEntry& Source(std::uint16_t number) { return sourceTable[number - 1]; }
  const SourceEntry& Source(std::uint16_t number) const { return sourceTable[number - 1]; }
  ExternalCall& Call(std::uint16_t number) { return externalCallTable[number - 1]; }
  const ExternalCall& Call(std::uint16_t number) const { return externalCallTable[number - 1]; }
};

/// Every name blank, every number 0, no entry in use.
void ClearRunTables(RunTables& tables);

}  // namespace karvo
