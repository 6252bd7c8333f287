#include "scan/raw_calls.h"

#include <algorithm>

namespace karvo::scan {

namespace {

/// The first byte of a packed call: its kind, and which of the fields after
/// it are written.
enum Flag : std::uint8_t {
  kKindBits = 0x07,
  kDynamicForm = 0x08,
  kInBlock = 0x10,
  kDecided = 0x20,
  kInOtherFile = 0x40,  ///< another file than the call before
  kWrittenForm = 0x80,  ///< a form other than a CALL leading its line, its name on it
};

constexpr std::uint8_t kLaterLineBit = 0x10;

/// Lines are written as the step from the line of the call before, which is
/// small and may go back (after a member read in place): as a signed step
/// with its sign in the lowest bit, modulo 2^32.
std::uint32_t StepBetween(std::uint32_t from, std::uint32_t to) {
  const std::uint32_t step = to - from;
  return (step << 1) ^ (0U - (step >> 31));
}

std::uint32_t Stepped(std::uint32_t from, std::uint32_t written) {
  return from + ((written >> 1) ^ (0U - (written & 1)));
}

/// A number in 7 bits a byte, lowest first, the top bit telling that more follow.
template <typename Put>
void PutNumber(std::uint32_t number, const Put& put) {
  for (; number >= 0x80; number >>= 7) put(static_cast<std::uint8_t>(number | 0x80));
  put(static_cast<std::uint8_t>(number));
}

template <typename Put>
void PutCall(const RawCall& call, Location& last, const Put& put) {
  const Location at = call.At();
  const bool writtenForm = call.form.Lead() != CallLead::kLineStart || call.form.NameOnLaterLine();
  put(static_cast<std::uint8_t>(
      static_cast<std::uint8_t>(call.kind) | (call.DynamicForm() ? kDynamicForm : 0) |
      (call.block ? kInBlock : 0) | (call.decider ? kDecided : 0) |
      (at.file != last.file ? kInOtherFile : 0) | (writtenForm ? kWrittenForm : 0)));
  if (at.file != last.file) PutNumber(at.file, put);
  PutNumber(StepBetween(last.line, at.line), put);
  PutNumber(at.column, put);
  PutNumber(call.name, put);
  if (call.block) PutNumber(*call.block, put);
  if (call.decider) PutNumber(*call.decider, put);
  if (writtenForm) {
    put(static_cast<std::uint8_t>(static_cast<std::uint8_t>(call.form.Lead()) |
                                  (call.form.NameOnLaterLine() ? kLaterLineBit : 0)));
  }
  last = at;
}

}  // namespace

RawCalls::RawCalls(const RawCalls& other)
    : growing_(other.growing_), packedCount_(other.packedCount_), packedBytes_(other.packedBytes_) {
  if (other.packed_) {
    packed_.reset(new std::uint8_t[packedBytes_]);
    std::copy_n(other.packed_.get(), packedBytes_, packed_.get());
  }
}

RawCalls& RawCalls::operator=(const RawCalls& other) {
  if (this != &other) *this = RawCalls(other);
  return *this;
}

void RawCalls::Pack() {
  if (growing_.empty()) return;
  Location last;
  std::size_t bytes = 0;
  for (const RawCall& call : growing_) PutCall(call, last, [&](std::uint8_t) { ++bytes; });
  // Not zeroed first: every byte is written below.
  std::unique_ptr<std::uint8_t[]> packed(new std::uint8_t[bytes]);
  std::uint8_t* out = packed.get();
  last = Location{};
  for (const RawCall& call : growing_)
    PutCall(call, last, [&](std::uint8_t byte) { *out++ = byte; });
  packedCount_ = growing_.size();
  packedBytes_ = bytes;
  packed_ = std::move(packed);
  growing_ = ChunkedList<RawCall>();
}

std::uint32_t UnpackedCalls::Number() {
  std::uint32_t number = 0;
  for (unsigned shift = 0;; shift += 7) {
    const std::uint8_t byte = *at_++;
    number |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return number;
  }
}

RawCall UnpackedCalls::Next() {
  const std::uint8_t flags = *at_++;
  if ((flags & kInOtherFile) != 0) file_ = Number();
  line_ = Stepped(line_, Number());
  const std::uint32_t column = Number();
  const std::uint32_t name = Number();
  const OptionalIndex block = (flags & kInBlock) != 0 ? OptionalIndex(Number()) : std::nullopt;
  const OptionalIndex decider = (flags & kDecided) != 0 ? OptionalIndex(Number()) : std::nullopt;
  CallForm form;
  if ((flags & kWrittenForm) != 0) {
    const std::uint8_t written = *at_++;
    form =
        CallForm(static_cast<CallLead>(written & ~kLaterLineBit), (written & kLaterLineBit) != 0);
  }
  RawCall call(block, Location{file_, line_, column}, name,
               static_cast<CallKind>(flags & kKindBits), (flags & kDynamicForm) != 0, form);
  call.decider = decider;
  return call;
}

}  // namespace karvo::scan
