#include "analysis/source_lists.h"

#include <algorithm>

namespace karvo {
namespace {

InsertResult AppendEntry(RunTables& tables, const Text<32>& name, std::uint32_t line) {
  if (tables.externalEntryCount == kExternalCallCapacity) return InsertResult::kTableFull;
  ExternalCall& entry = tables.Call(++tables.externalEntryCount);
  entry.extName.Assign(name.View());
  entry.firstLine = line;
  entry.callCount = 1;
  return InsertResult::kNewEntry;
}

}  // namespace

void ClearSourceLists(SourceLists& lists) { lists = SourceLists{}; }

bool AddProcedure(SourceLists& lists, const Text<32>& name) {
  if (lists.procedureCount == kSourceListCapacity) return false;
  lists.procedureList[lists.procedureCount++] = name;
  return true;
}

// Most CALL lines of a large source come after the list is full: the name is
// placed only when there is room for it.
bool AddCall(SourceLists& lists, std::string_view calleeName, std::uint32_t lineNumber) {
  if (lists.callListCount == kSourceListCapacity) return false;
  CallEntry& entry = lists.callList[lists.callListCount++];
  entry.calleeName.Assign(calleeName);
  entry.callLine = lineNumber % kLineNumberModulus;
  return true;
}

bool IsLocalProcedure(const SourceLists& lists, const Text<32>& name) {
  const auto end = lists.procedureList.begin() + lists.procedureCount;
  return std::find(lists.procedureList.begin(), end, name) != end;
}

InsertResult InsertExternalCall(RunTables& tables, std::uint16_t source, const Text<32>& name,
                                std::uint32_t line) {
  SourceEntry& entry = tables.Source(source);
  if (entry.firstCall == 0) {
    const InsertResult result = AppendEntry(tables, name, line);
    if (result == InsertResult::kNewEntry) entry.firstCall = tables.externalEntryCount;
    return result;
  }
  // The source's run is the used end of the table: it reaches to the last entry in use.
  const Text<8> shortName(name.View());
  for (std::uint16_t k = entry.firstCall; k <= tables.externalEntryCount; ++k) {
    ExternalCall& call = tables.Call(k);
    if (call.extName == shortName) {
      ++call.callCount;
      return InsertResult::kCounted;
    }
  }
  return AppendEntry(tables, name, line);
}

void CloseSourceRun(RunTables& tables, std::uint16_t source) {
  SourceEntry& entry = tables.Source(source);
  if (entry.firstCall != 0) entry.lastCall = tables.externalEntryCount;
}

}  // namespace karvo
