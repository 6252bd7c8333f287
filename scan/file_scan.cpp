/*
 * Settles one file's calls and puts its lists into compact form. DecideCalls walks outward from
 * each call's block to the nearest declaration of its name, copies that declaration once into the
 * scan's deciding list and leaves its index in the call; InnermostDeclaration turns the index back
 * into a pointer. FinishScan runs this first and then packs the lists. The codings write fields
 * without names or tags, so each Get must read exactly what its Put wrote, in the same order.
 */
#include "scan/file_scan.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace karvo::scan {

namespace {

/// The declaration of the innermost block around the call that declares
/// its name, or none.
const Declaration* DeclarationOf(const std::vector<DeclaredNames>& declared,
                                 const std::vector<Block>& blocks, const NameList& names,
                                 const RawCall& call) {
  if (call.kind == CallKind::kCicsLink || call.kind == CallKind::kCicsXctl ||
      call.kind == CallKind::kSqlCall) {
    return nullptr;
  }
  // The walk ends at a block without a parent. The lookups by at() throw if declared has no entry
  // for a block on the way, so it must run parallel to blocks.
  for (std::optional<std::uint32_t> block = call.block; block; block = blocks.at(*block).parent) {
    const Declaration* declaration = declared.at(*block).Find(names[call.name]);
    if (declaration != nullptr) return declaration;
  }
  return nullptr;
}

/// The first byte of a packed block: its kind, and which fields follow.
enum BlockFlag : std::uint8_t {
  // Two bits hold kinds 0 to 3; a kind of 4 would run into kMain.
  kKindBits = 0x03,
  kMain = 0x04,
  kInParent = 0x08,
  kWrittenForm = 0x10,       ///< a procedure statement's form
  kKeywordOnItsLine = 0x20,  ///< the form's keyword on the block's first line
};

// The line may lie before the block's, as for a name on a line above the label, so the step can go
// backwards. The file is written out because a name may stand in an included member.
void PutPlace(const Location& at, const Location& block, PackedWriter& writer) {
  writer.Number(at.file);
  writer.Number(StepBetween(block.line, at.line));
  writer.Number(at.column);
}

Location PlaceAt(PackedReader& reader, const Location& block) {
  Location at;
  at.file = reader.Number();
  at.line = Stepped(block.line, reader.Number());
  at.column = reader.Number();
  return at;
}

}  // namespace

void BlockCoding::Put(const Block& block, State& /*state*/, PackedWriter& writer) {
  const ProcedureForm& form = block.form;
  // Either part alone is enough to write the form, since Get gives a default form to a block
  // without this flag.
  const bool writtenForm = form.bits != 0 || !(form.keyword == Location{});
  const bool keywordOnItsLine =
      form.keyword.file == block.at.file && form.keyword.line == block.at.line;
  // A main procedure inside another block, with its keyword on its first line, gives 0x00 | 0x04 |
  // 0x08 | 0x10 | 0x20 = 0x3C.
  writer.Byte(static_cast<std::uint8_t>(static_cast<std::uint8_t>(block.kind) |
                                        (block.main ? kMain : 0) | (block.parent ? kInParent : 0) |
                                        (writtenForm ? kWrittenForm : 0) |
                                        (keywordOnItsLine ? kKeywordOnItsLine : 0)));
  // Tests presence, not value: 0 is a valid parent index, which is why the flag byte tells of a
  // parent.
  if (block.parent) writer.Number(*block.parent);
  writer.Number(block.at.file);
  writer.Number(block.at.line);
  writer.Number(block.at.column);
  writer.Number(StepBetween(block.at.line, block.endLine));
  if (writtenForm) {
    writer.Byte(form.bits);
    if (keywordOnItsLine) {
      writer.Number(form.keyword.column);
    } else {
      PutPlace(form.keyword, block.at, writer);
    }
  }
  writer.Number(static_cast<std::uint32_t>(block.names.size()));
  for (const Entry& name : block.names) {
    writer.Text(name.name);
    PutPlace(name.at, block.at, writer);
  }
}

void BlockCoding::Get(PackedReader& reader, State& /*state*/, Block& block) {
  const std::uint8_t flags = reader.Byte();
  block.kind = static_cast<BlockKind>(flags & kKindBits);
  block.main = (flags & kMain) != 0;
  block.parent = (flags & kInParent) != 0 ? std::optional(reader.Number()) : std::nullopt;
  block.at.file = reader.Number();
  block.at.line = reader.Number();
  block.at.column = reader.Number();
  block.endLine = Stepped(block.at.line, reader.Number());
  // The block may still hold the form of the one read before it, which would stay where no form
  // follows.
  block.form = ProcedureForm{};
  if ((flags & kWrittenForm) != 0) {
    block.form.bits = reader.Byte();
    if ((flags & kKeywordOnItsLine) != 0) {
      block.form.keyword = {block.at.file, block.at.line, reader.Number()};
    } else {
      block.form.keyword = PlaceAt(reader, block.at);
    }
  }
  // The names are read into those of the block read before, whose room
  // they take again.
  block.names.resize(reader.Number());
  for (Entry& name : block.names) {
    name.name.assign(reader.Text());
    name.at = PlaceAt(reader, block.at);
  }
}

void DeclarationCoding::Put(const Declaration& declaration, State& /*state*/,
                            PackedWriter& writer) {
  writer.Byte(static_cast<std::uint8_t>(declaration.what));
  // Other kinds end after this byte; their block and place are not kept and read back as defaults.
  if (declaration.what != Declared::kProcedure) return;
  writer.Number(declaration.block);
  writer.Number(declaration.at.file);
  writer.Number(declaration.at.line);
  writer.Number(declaration.at.column);
}

void DeclarationCoding::Get(PackedReader& reader, State& /*state*/, Declaration& declaration) {
  // Clears what an earlier procedure left, as the early return below sets neither block nor place.
  declaration = Declaration{};
  declaration.what = static_cast<Declared>(reader.Byte());
  if (declaration.what != Declared::kProcedure) return;
  declaration.block = reader.Number();
  declaration.at.file = reader.Number();
  declaration.at.line = reader.Number();
  declaration.at.column = reader.Number();
}

void FinishScan(FileScan& scan, const std::vector<DeclaredNames>& declared) {
  // Must come before the packing, which empties the growing lists that deciding reads and writes.
  DecideCalls(scan, declared);
  if (!scan.store) scan.store = std::make_shared<PackedStore>();
  scan.calls.Pack(*scan.store);
  scan.callNames.Pack(*scan.store);
  scan.deciding.Pack(*scan.store);
  scan.blocks.Pack(*scan.store);
}

// For 1,200 files and 15 threads there are 8 * 15 = 120 stretches of 10 files. For 10 files the
// division gives 0, raised to 1; for 100,000 it gives 833, cut to 64. A thread count of 0 counts
// as 1.
std::size_t FilesAStretch(std::size_t files, unsigned threads) {
  constexpr std::size_t kMostFiles = 64;
  constexpr std::size_t kStretchesAThread = 8;
  const std::size_t stretches = kStretchesAThread * std::max(1U, threads);
  return std::clamp<std::size_t>(files / stretches, 1, kMostFiles);
}

// The pointer leads into deciding, so it holds only while that list lives unchanged.
const Declaration* InnermostDeclaration(const std::vector<Declaration>& deciding,
                                        const RawCall& call) {
  return call.decider ? &deciding.at(*call.decider) : nullptr;
}

void DecideCalls(FileScan& scan, const std::vector<DeclaredNames>& declared) {
  // Keyed by address, so one name declared in two blocks gives two entries, while calls that reach
  // the same declaration share one.
  std::unordered_map<const Declaration*, std::uint32_t> indexOf;
  std::vector<Declaration>& deciding = scan.deciding.Growing();
  deciding.clear();
  const std::vector<Block>& blocks = scan.blocks.Growing();
  const NameList& names = scan.callNames.Growing();
  for (RawCall& call : scan.calls.Growing()) {
    const Declaration* declaration = DeclarationOf(declared, blocks, names, call);
    if (declaration == nullptr) {
      call.decider = std::nullopt;
      continue;
    }
    // The size before the push is the index the new copy will take. Calls reaching E, Q and Q
    // again get 0, 1 and 1, and the list ends with two entries.
    const auto [found, added] =
        indexOf.try_emplace(declaration, static_cast<std::uint32_t>(deciding.size()));
    if (added) deciding.push_back(*declaration);
    call.decider = found->second;
  }
}

}  // namespace karvo::scan
