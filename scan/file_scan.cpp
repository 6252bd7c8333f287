#include "scan/file_scan.h"

#include <utility>

namespace karvo::scan {

namespace {

using Declarations = std::unordered_map<std::string, Declaration>;

/// The block whose declaration decides the call, and that declaration.
struct Decider {
  std::uint32_t block = 0;
  Declarations::const_iterator declaration;
};

std::optional<Decider> DeciderOf(const FileScan& scan, const RawCall& call) {
  if (call.kind == CallKind::kCicsLink || call.kind == CallKind::kCicsXctl ||
      call.kind == CallKind::kSqlCall) {
    return std::nullopt;
  }
  for (std::optional<std::uint32_t> block = call.block; block;
       block = scan.blocks.at(*block).parent) {
    const Declarations& declared = scan.blocks[*block].declared;
    const auto found = declared.find(scan.NameOf(call));
    if (found != declared.end()) return Decider{*block, found};
  }
  return std::nullopt;
}

}  // namespace

const Declaration* InnermostDeclaration(const FileScan& scan, const RawCall& call) {
  const std::optional<Decider> decider = DeciderOf(scan, call);
  return decider ? &decider->declaration->second : nullptr;
}

void KeepDecidingDeclarations(FileScan& scan) {
  std::vector<Declarations> deciding(scan.blocks.size());
  for (const RawCall& call : scan.calls) {
    if (const std::optional<Decider> decider = DeciderOf(scan, call)) {
      deciding[decider->block].insert(*decider->declaration);
    }
  }
  for (std::size_t b = 0; b < deciding.size(); ++b) {
    scan.blocks[b].declared = std::move(deciding[b]);
  }
}

}  // namespace karvo::scan
