#include "scan/file_scan.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace karvo::scan {

namespace {

/// The declaration of the innermost block around the call that declares
/// its name, or none.
const Declaration* DeclarationOf(const FileScan& scan, const RawCall& call) {
  if (call.kind == CallKind::kCicsLink || call.kind == CallKind::kCicsXctl ||
      call.kind == CallKind::kSqlCall) {
    return nullptr;
  }
  for (std::optional<std::uint32_t> block = call.block; block;
       block = scan.blocks.at(*block).parent) {
    const Declaration* declaration = scan.declared.at(*block).Find(scan.NameOf(call));
    if (declaration != nullptr) return declaration;
  }
  return nullptr;
}

}  // namespace

std::size_t FilesAStretch(std::size_t files, unsigned threads) {
  constexpr std::size_t kMostFiles = 64;
  constexpr std::size_t kStretchesAThread = 8;
  const std::size_t stretches = kStretchesAThread * std::max(1U, threads);
  return std::clamp<std::size_t>(files / stretches, 1, kMostFiles);
}

const Declaration* InnermostDeclaration(const FileScan& scan, const RawCall& call) {
  return call.decider ? &scan.deciding.at(*call.decider) : nullptr;
}

void DecideCalls(FileScan& scan) {
  std::unordered_map<const Declaration*, std::uint32_t> indexOf;
  scan.deciding.clear();
  for (RawCall& call : scan.calls.Growing()) {
    const Declaration* declaration = DeclarationOf(scan, call);
    if (declaration == nullptr) {
      call.decider = std::nullopt;
      continue;
    }
    const auto [found, added] =
        indexOf.try_emplace(declaration, static_cast<std::uint32_t>(scan.deciding.size()));
    if (added) scan.deciding.push_back(*declaration);
    call.decider = found->second;
  }
  scan.deciding.shrink_to_fit();
  scan.declared = std::vector<DeclaredNames>();
  scan.calls.Pack();
}

}  // namespace karvo::scan
