/*
 * Packs raw calls and checks that they read back as they were added. Calls are compared as the
 * text Described makes of every field, so a failed check prints the values that differ. Table
 * gives the rows, in an order that matters because each is packed against the one before it. The
 * second test does the same steps with an empty list.
 */
#include "scan/raw_calls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace karvo::scan {
namespace {

// A block or decider that is absent prints as -, so that none and index 0 stay apart.
std::string Described(const RawCall& call) {
  const Location at = call.At();
  return std::to_string(at.file) + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) +
         " name " + std::to_string(call.name) + " kind " + KindName(call.kind) +
         (call.DynamicForm() ? " dynamic" : "") + " block " +
         (call.block ? std::to_string(*call.block) : "-") + " decider " +
         (call.decider ? std::to_string(*call.decider) : "-") + " lead " +
         std::to_string(static_cast<int>(call.form.Lead())) +
         (call.form.NameOnLaterLine() ? " later" : "");
}

std::vector<std::string> Described(const RawCalls& calls) {
  std::vector<std::string> described;
  for (const RawCall& call : calls) described.push_back(Described(call));
  return described;
}

RawCall Made(OptionalIndex block, Location at, std::uint32_t name, CallKind kind, bool dynamicForm,
             CallForm form, OptionalIndex decider) {
  RawCall call(block, at, name, kind, dynamicForm, form);
  call.decider = decider;
  return call;
}

// Calls as a file's reading gives them: into a member and back, lines that
// go back, the largest numbers a field holds, every kind and form, with and
// without a block and a deciding declaration.
std::vector<RawCall> Table() {
  // One below the largest 32-bit number. It also serves as a block and a decider, where an
  // OptionalIndex of four bytes has to give up some value to mean none.
  constexpr std::uint32_t kMost = 0xFFFFFFFE;
  // Within file 2 the line steps back from 3 to 2, and within file 0x7FFF from 4294967294 to 0.
  // That file is the last index a RawCall holds, one below kMostFiles: shifted left by one it is
  // 0xFFFE, which still leaves the lowest bit for the dynamic form.
  return {
      Made(std::nullopt, {0, 1, 1}, 0, CallKind::kCall, false, {}, std::nullopt),
      Made(0U, {0, 1, 80}, 1, CallKind::kFunction, false, {}, 0U),
      Made(1U, {2, 3, 7}, 2, CallKind::kFetch, false, {CallLead::kThen, true}, std::nullopt),
      Made(1U, {2, 2, 7}, 2, CallKind::kCicsLink, true, {}, std::nullopt),
      Made(0U, {0, 900000, 200000}, 300, CallKind::kCicsXctl, true, {CallLead::kStatement, false},
           5U),
      Made(kMost, {0, 1, 1}, kMost, CallKind::kSqlCall, false, {CallLead::kColumnOne, false},
           kMost),
      Made(std::nullopt, {0x7FFF, kMost, kMost}, 7, CallKind::kCall, true,
           {CallLead::kOtherwise, true}, std::nullopt),
      Made(3U, {0x7FFF, 0, 0}, 0, CallKind::kCall, false, {CallLead::kLineStart, true}, 1U),
  };
}

TEST(RawCallsTest, PackedCallsReadBackAsTheyWereAdded) {
  RawCalls calls;
  std::vector<std::string> expected;
  for (const RawCall& call : Table()) {
    calls.Growing().push_back(call);
    expected.push_back(Described(call));
  }
  EXPECT_EQ(Described(calls), expected) << "the list while it grows";
  PackedStore store;
  calls.Pack(store);
  // Packing empties the growing list, while size and iteration must still give every call.
  EXPECT_TRUE(calls.Growing().empty());
  EXPECT_EQ(calls.size(), expected.size());
  EXPECT_EQ(Described(calls), expected) << "packed";
  // Copied before TakeEach empties the original, to show that the copy does not depend on it.
  const RawCalls copy = calls;
  EXPECT_EQ(Described(copy), expected) << "a copy";

  std::vector<std::string> taken;
  calls.TakeEach([&](const RawCall& call) { taken.push_back(Described(call)); });
  EXPECT_EQ(taken, expected);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(Described(copy), expected) << "the copy reads on in the store";
}

TEST(RawCallsTest, NoCallsPackToNothing) {
  RawCalls calls;
  PackedStore store;
  calls.Pack(store);
  EXPECT_TRUE(calls.empty());
  // With nothing packed, a loop over the list must end before it reads a byte.
  EXPECT_EQ(calls.begin(), calls.end());
  int taken = 0;
  calls.TakeEach([&](const RawCall&) { ++taken; });
  EXPECT_EQ(taken, 0);
}

}  // namespace
}  // namespace karvo::scan
