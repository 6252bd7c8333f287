#pragma once

#include <cstddef>
#include <cstdint>

#include "scan/chunked_list.h"
#include "scan/graph.h"
#include "scan/location.h"
#include "scan/packed_list.h"
#include "scan/packed_optional.h"

namespace karvo::scan {

/// A call site as the text gives it, before its name is resolved. Its name
/// stands once in FileScan::callNames, however often the text calls or
/// uses it, and so does the declaration that decides it in
/// FileScan::deciding: 24 bytes a raw call while the file is read, where a
/// name of its own took 56.
class RawCall {
 public:
  /// The files a scan may hold, the file read and its members: the index
  /// of a call's file shares two bytes with the flag of a dynamic form.
  static constexpr std::uint32_t kMostFiles = 0x8000;

  RawCall() = default;
  RawCall(OptionalIndex block, Location at, std::uint32_t name, CallKind kind, bool dynamicForm,
          CallForm form)
      : block(block),
        name(name),
        kind(kind),
        form(form),
        fileAndForm_(static_cast<std::uint16_t>(at.file << 1 | (dynamicForm ? 1 : 0))),
        line_(at.line),
        column_(at.column) {}

  /// Where the called name stands.
  Location At() const { return {static_cast<std::uint32_t>(fileAndForm_ >> 1), line_, column_}; }
  /// The form alone makes the call dynamic: a qualified or subscripted
  /// reference, or a program name that is not a literal.
  bool DynamicForm() const { return (fileAndForm_ & 1) != 0; }
  void SetDynamicForm(bool dynamic) {
    fileAndForm_ = static_cast<std::uint16_t>((fileAndForm_ & ~1U) | (dynamic ? 1U : 0U));
  }
  /// The innermost block around the call (an index in FileScan::blocks);
  /// none outside every block. Four bytes, where a std::optional takes
  /// eight, for every reference held (the language server's index of
  /// 100,000 files peaked 5 MiB lower).
  OptionalIndex block;
  /// The index of its name in FileScan::callNames.
  std::uint32_t name = 0;
  /// Once the file is read, the index of the declaration that decides the
  /// call in FileScan::deciding; none where no block declares it.
  OptionalIndex decider;
  CallKind kind = CallKind::kCall;
  /// For a CALL statement: how it is written.
  CallForm form;

 private:
  /// The index of the file, then the flag of a dynamic form in the lowest
  /// bit: a location of its own took 4 bytes more a raw call, 4.7 MiB over
  /// the 1.2 million calls and candidates of 100,000 files the language
  /// server holds.
  std::uint16_t fileAndForm_ = 0;
  std::uint32_t line_ = 0;
  std::uint32_t column_ = 0;
};
static_assert(sizeof(RawCall) == 24);

/// A raw call packed as what differs from the call before it: its file
/// where that changes, the step from its line, and the fields it holds.
struct RawCallCoding {
  struct State {
    std::uint32_t file = 0;
    std::uint32_t line = 0;
  };
  static void Put(const RawCall& call, State& last, PackedWriter& writer);
  static void Get(PackedReader& reader, State& last, RawCall& call);
};

/// The raw calls of one file, packed once each is decided. Held until the
/// graph is made, the 1.24 million raw calls of a tree of 100,000 files
/// took 35.5 MB as lists of 24 bytes a call; packed, most take 6 bytes.
using RawCalls = PackedList<ChunkedList<RawCall>, RawCallCoding>;

}  // namespace karvo::scan
