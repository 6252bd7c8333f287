#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>

#include "scan/chunked_list.h"
#include "scan/graph.h"
#include "scan/location.h"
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

/// The raw calls of one file: while the file is read, a list that grows
/// and shrinks as the reader finds calls and drops candidates (Growing);
/// once the file is read and each call decided, packed (Pack) into a few
/// bytes a call, read back in order. Held until the graph is made, the
/// 1.24 million raw calls of a tree of 100,000 files took 35.5 MB as
/// lists of 24 bytes a call; packed, most calls take 6 bytes.
class RawCalls {
 public:
  class const_iterator;

  RawCalls() = default;
  RawCalls(const RawCalls& other);
  RawCalls& operator=(const RawCalls& other);
  RawCalls(RawCalls&&) = default;
  RawCalls& operator=(RawCalls&&) = default;

  /// The list while the file is read: calls are added, changed and
  /// dropped there. Empty, and not to be added to, once packed.
  ChunkedList<RawCall>& Growing() { return growing_; }
  /// Packs the calls of Growing(), which is left empty.
  void Pack();

  std::size_t size() const { return packed_ ? packedCount_ : growing_.size(); }
  bool empty() const { return size() == 0; }
  /// The calls in order, packed or not.
  const_iterator begin() const;
  const_iterator end() const;
  /// Calls take(call) for each call in order, then lets go of them all.
  template <typename Take>
  void TakeEach(const Take& take);

 private:
  ChunkedList<RawCall> growing_;
  std::unique_ptr<std::uint8_t[]> packed_;
  std::size_t packedCount_ = 0;
  std::size_t packedBytes_ = 0;
};

/// Reads packed calls one after the other: each is written as what differs
/// from the call before it.
class UnpackedCalls {
 public:
  explicit UnpackedCalls(const std::uint8_t* at) : at_(at) {}
  RawCall Next();

 private:
  std::uint32_t Number();

  const std::uint8_t* at_;
  std::uint32_t file_ = 0;
  std::uint32_t line_ = 0;
};

/// Walks the list while the file is read, and reads the packed calls after.
class RawCalls::const_iterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = RawCall;
  using difference_type = std::ptrdiff_t;
  using pointer = const RawCall*;
  using reference = const RawCall&;

  reference operator*() const { return Packed() ? call_ : *growing_; }
  pointer operator->() const { return &**this; }
  const_iterator& operator++() {
    if (!Packed()) {
      ++growing_;
    } else if (--left_ > 0) {
      call_ = unpacked_.Next();
    }
    return *this;
  }
  bool operator==(const const_iterator& other) const {
    return growing_ == other.growing_ && left_ == other.left_;
  }
  bool operator!=(const const_iterator& other) const { return !(*this == other); }

 private:
  friend class RawCalls;
  static constexpr std::size_t kGrowing = ~std::size_t{0};

  explicit const_iterator(ChunkedList<RawCall>::const_iterator growing)
      : growing_(growing), unpacked_(nullptr), left_(kGrowing) {}
  const_iterator(const std::uint8_t* packed, std::size_t left) : unpacked_(packed), left_(left) {
    if (left_ > 0) call_ = unpacked_.Next();
  }

  bool Packed() const { return left_ != kGrowing; }

  ChunkedList<RawCall>::const_iterator growing_;
  UnpackedCalls unpacked_;
  /// The packed calls still to read, this one among them; kGrowing while
  /// the list is walked.
  std::size_t left_;
  RawCall call_;
};

inline RawCalls::const_iterator RawCalls::begin() const {
  return packed_ ? const_iterator(packed_.get(), packedCount_) : const_iterator(growing_.begin());
}

inline RawCalls::const_iterator RawCalls::end() const {
  return packed_ ? const_iterator(nullptr, 0) : const_iterator(growing_.end());
}

template <typename Take>
void RawCalls::TakeEach(const Take& take) {
  if (!packed_) {
    growing_.TakeEach(take);
    return;
  }
  UnpackedCalls unpacked(packed_.get());
  for (std::size_t n = 0; n < packedCount_; ++n) {
    RawCall call = unpacked.Next();
    take(call);
  }
  *this = RawCalls();
}

}  // namespace karvo::scan
