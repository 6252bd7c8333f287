#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scan/graph.h"
#include "scan/name_table.h"
#include "scan/packed_list.h"
#include "scan/raw_calls.h"

namespace karvo::scan {

/// What a block declares a name as.
enum class Declared : std::uint8_t {
  /// A procedure nested in the block (by one of its labels or ENTRY names).
  kProcedure,
  /// DCL NAME ENTRY, EXTERNAL or not.
  kEntry,
  /// DCL NAME ENTRY VARIABLE or GENERIC: what it calls is chosen at run time.
  kEntryVariable,
  kBuiltin,
  /// Any other declared name, parameters included.
  kVariable,
};

struct Declaration {
  Declared what = Declared::kVariable;
  /// For kProcedure: the procedure's block (an index in FileScan::blocks).
  std::uint32_t block = 0;
  /// For kProcedure: where the name is declared (its label or ENTRY).
  Location at;
};

enum class BlockKind : std::uint8_t { kProcedure, kBegin, kPackage };

/// A block of one file's text: a procedure, a BEGIN block or a package.
/// Its fields stand so that none waits on the alignment of the next: 72
/// bytes, not 80.
struct Block {
  BlockKind kind = BlockKind::kProcedure;
  bool main = false;
  /// The block around it (an index in FileScan::blocks); none at the top.
  std::optional<std::uint32_t> parent;
  std::uint32_t endLine = 0;
  /// A procedure's labels, the first its name, then its ENTRY names.
  std::vector<Entry> names;
  Location at;  ///< of the first label, or of the keyword of an unlabelled block
  /// For a procedure: how its statement is written.
  ProcedureForm form;
};
static_assert(sizeof(Block) == 72);

/// A block packed: its kind and the fields it holds, its places as steps
/// from the place of its first label.
struct BlockCoding {
  struct State {};
  static void Put(const Block& block, State& state, PackedWriter& writer);
  static void Get(PackedReader& reader, State& state, Block& block);
};

/// The blocks of one file, packed once it is read, each with a parent
/// before it. Held until the graph is made, the 171,279 blocks of a tree
/// of 100,000 files took 25.5 MB, their lists and their names each a block
/// of the heap.
using Blocks = PackedList<std::vector<Block>, BlockCoding>;

/// A name packed: its bytes after their count.
struct NameCoding {
  struct State {};
  static void Put(std::string_view name, State& /*state*/, PackedWriter& writer) {
    writer.Text(name);
  }
  static void Get(PackedReader& reader, State& /*state*/, std::string_view& name) {
    name = reader.Text();
  }
};

/// The names one file calls, packed once it is read: a name's number is
/// its place in the list. Held until the graph is made, the lists of the
/// 1.02 million names of a tree of 100,000 files took 18.8 MB, two blocks
/// of the heap a file and 8 bytes a name for where it ends.
using CallNames = PackedList<NameList, NameCoding>;

/// A declaration packed: what it declares, then its block and place where
/// it declares a procedure.
struct DeclarationCoding {
  struct State {};
  static void Put(const Declaration& declaration, State& state, PackedWriter& writer);
  static void Get(PackedReader& reader, State& state, Declaration& declaration);
};

/// The declarations that decide one file's raw calls, each once, packed
/// with them: a call's decider is its place in the list.
using Decidings = PackedList<std::vector<Declaration>, DeclarationCoding>;

/// The names a block declares, with what as; they hold for the whole block.
class DeclaredNames {
 public:
  /// The name's declaration, and whether it is new: a name declared before
  /// keeps the declaration it has.
  std::pair<Declaration*, bool> TryAdd(std::string_view name, const Declaration& declaration) {
    const auto [number, added] = names_.Add(name);
    if (added) {
      if (declarations_.capacity() == 0) declarations_.reserve(kFirstDeclarations);
      declarations_.push_back(declaration);
    }
    return {&declarations_[number], added};
  }
  /// The name's declaration; null where the block declares no such name.
  const Declaration* Find(std::string_view name) const {
    const std::uint32_t number = names_.Find(name);
    return number == NameTable::kNone ? nullptr : &declarations_[number];
  }
  std::size_t size() const { return names_.size(); }
  bool empty() const { return names_.empty(); }
  /// Calls visit(name, declaration) for each name, in the order first declared.
  template <typename Visit>
  void ForEach(const Visit& visit) const {
    for (std::size_t n = 0; n < names_.size(); ++n) visit(names_[n], declarations_[n]);
  }
  /// Keeps only the declarations of the names keep(name) holds for, in a
  /// table made at their size. The room made with the first name is given
  /// back even when all are kept: held in every closed block of a 70 MB
  /// file, it took megabytes.
  template <typename Keep>
  void KeepOnly(const Keep& keep) {
    std::vector<std::uint32_t> kept;
    for (std::uint32_t n = 0; n < names_.size(); ++n) {
      if (keep(names_[n])) kept.push_back(n);
    }
    if (kept.size() == size() && size() > kFirstDeclarations) return;
    DeclaredNames left;
    if (kept.empty()) {
      *this = std::move(left);
      return;
    }
    std::size_t bytes = 0;
    for (const std::uint32_t n : kept) bytes += names_[n].size();
    left.names_.Reserve(kept.size(), bytes);
    left.declarations_.reserve(kept.size());
    for (const std::uint32_t n : kept) left.TryAdd(names_[n], declarations_[n]);
    *this = std::move(left);
  }

 private:
  static constexpr std::size_t kFirstDeclarations = 7;

  NameTable names_;
  std::vector<Declaration> declarations_;  ///< by name number
};

/// What the statement reader found in one file named for the scan, with the
/// members it read in place. Locations index files; every list is in the
/// order of the text read (members where they are included).
struct FileScan {
  /// The file first, then every member read in place, each once.
  std::vector<FileRecord> files;
  Blocks blocks;
  /// Every call site, with the candidates for function references: names
  /// used in an expression (kind kFunction), of which resolution keeps those
  /// that name a procedure or a declared entry. The reader drops, once a
  /// block is read, the candidates in it whose name the block declares as
  /// anything but a procedure or an entry, so that memory grows with the
  /// calls rather than with the text. While the file is read the list grows
  /// in pieces where a vector doubles: the 295,415 calls and candidates of a
  /// 70 MB file took 17 MB in it, at 56 bytes each, against a vector's 29 MB
  /// of capacity, and never the old and the new room of a vector's growth
  /// at once. Once each call is decided, the list is packed.
  RawCalls calls;
  /// The names of the calls, each once, in the order first called; packed
  /// with the calls.
  CallNames callNames;
  /// The declarations that decide the raw calls, each once: all that
  /// resolution reads of the blocks' declarations.
  Decidings deciding;
  std::vector<Include> includes;
  /// What reading found: comments and strings left open, members not
  /// found, includes that include themselves, a file that is not text.
  std::vector<Finding> findings;
  /// Why the file could not be read, for its line on standard error: the
  /// system's reason, or "not text" (then files[0] is all there is).
  std::optional<std::string> failure;
  /// Where the packed lists stand: shared by the scans of the files a
  /// thread reads one after the other, and let go with the last of them.
  std::shared_ptr<PackedStore> store;
};

/// How many files, one after the other in their order, a thread scans at a
/// time, and how many of their scans a thread lets go at a time: the blocks
/// of such a stretch come from one thread's heap, and are let go into it by
/// one thread, not by many at once. Up to 64, and few enough that each
/// thread takes eight stretches or more, so that a few large files are
/// still scanned side by side.
std::size_t FilesAStretch(std::size_t files, unsigned threads);

/// The declaration that decides what the call's name is, once DecideCalls
/// has noted it, among the scan's deciding declarations read into a list:
/// that of the innermost block around the call that declares the name;
/// none where no block does.
const Declaration* InnermostDeclaration(const std::vector<Declaration>& deciding,
                                        const RawCall& call);

/// Notes in each raw call the declaration that decides it: that of the
/// innermost block around the call that declares the name; none where no
/// block does, and none for a program name of CICS or SQL, which names a
/// program, never a name of the PL/I text. declared holds, by block, the
/// names it declares, as ReadStatements gives them; they go once the calls
/// are decided: resolution reads the calls' notes, and looks no name up
/// again (kept in the scan, the tables of the blocks took 56 bytes a block,
/// and their buckets more).
void DecideCalls(FileScan& scan, const std::vector<DeclaredNames>& declared);

/// Ends the reading of a file: decides its calls (DecideCalls), then packs
/// them, their names, their deciding declarations and its blocks, which
/// nothing changes after, into the scan's store (one of its own where it
/// has none).
void FinishScan(FileScan& scan, const std::vector<DeclaredNames>& declared);

}  // namespace karvo::scan
