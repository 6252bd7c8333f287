/*
 * Packs a raw call into a byte of flags and the fields those flags announce, and reads it back.
 * Nothing else in the bytes marks a field, so Put and Get must keep to the same order. Both carry
 * a State from call to call: Get has to start from the State that Put started from and take the
 * calls in turn.
 */
#include "scan/raw_calls.h"

namespace karvo::scan {

namespace {

/// The first byte of a packed call: its kind, and which of the fields after
/// it are written.
enum Flag : std::uint8_t {
  // Leaves room for CallKind values 0 to 7; a larger one would run into kDynamicForm.
  kKindBits = 0x07,
  kDynamicForm = 0x08,
  kInBlock = 0x10,
  kDecided = 0x20,
  kInOtherFile = 0x40,  ///< another file than the call before
  kWrittenForm = 0x80,  ///< a form other than a CALL leading its line, its name on it
};

// Shares its byte with the CallLead, whose values must therefore stay below 16.
constexpr std::uint8_t kLaterLineBit = 0x10;

}  // namespace

void RawCallCoding::Put(const RawCall& call, State& last, PackedWriter& writer) {
  const Location at = call.At();
  const bool writtenForm = call.form.Lead() != CallLead::kLineStart || call.form.NameOnLaterLine();
  writer.Byte(static_cast<std::uint8_t>(
      static_cast<std::uint8_t>(call.kind) | (call.DynamicForm() ? kDynamicForm : 0) |
      (call.block ? kInBlock : 0) | (call.decider ? kDecided : 0) |
      (at.file != last.file ? kInOtherFile : 0) | (writtenForm ? kWrittenForm : 0)));
  if (at.file != last.file) writer.Number(at.file);
  // The step is taken from the last call's line even where the file changes, and it may go back.
  writer.Number(StepBetween(last.line, at.line));
  writer.Number(at.column);
  writer.Number(call.name);
  if (call.block) writer.Number(*call.block);
  if (call.decider) writer.Number(*call.decider);
  if (writtenForm) {
    writer.Byte(static_cast<std::uint8_t>(static_cast<std::uint8_t>(call.form.Lead()) |
                                          (call.form.NameOnLaterLine() ? kLaterLineBit : 0)));
  }
  last = {at.file, at.line};
}

void RawCallCoding::Get(PackedReader& reader, State& last, RawCall& call) {
  const std::uint8_t flags = reader.Byte();
  if ((flags & kInOtherFile) != 0) last.file = reader.Number();
  last.line = Stepped(last.line, reader.Number());
  // Each number is read in a statement of its own, as C++ does not fix the order in which a call's
  // arguments are evaluated.
  const std::uint32_t column = reader.Number();
  const std::uint32_t name = reader.Number();
  const OptionalIndex block =
      (flags & kInBlock) != 0 ? OptionalIndex(reader.Number()) : std::nullopt;
  const OptionalIndex decider =
      (flags & kDecided) != 0 ? OptionalIndex(reader.Number()) : std::nullopt;
  CallForm form;
  // Put writes no form for a CALL that leads its line with its name on it, so a default CallForm
  // must mean just that.
  if ((flags & kWrittenForm) != 0) {
    const std::uint8_t written = reader.Byte();
    form =
        CallForm(static_cast<CallLead>(written & ~kLaterLineBit), (written & kLaterLineBit) != 0);
  }
  call = RawCall(block, Location{last.file, last.line, column}, name,
                 static_cast<CallKind>(flags & kKindBits), (flags & kDynamicForm) != 0, form);
  call.decider = decider;
}

}  // namespace karvo::scan
