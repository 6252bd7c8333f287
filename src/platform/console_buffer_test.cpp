#include "platform/console_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace karvo {
namespace {

// What reached the console, one entry per write; a writer function has no
// state of its own, so the tests' console lives here.
struct RecordedConsole {
  std::vector<std::string> writes;
  bool failing = false;
};
RecordedConsole recorded;

bool Record(std::string_view bytes) {
  if (recorded.failing) return false;
  recorded.writes.emplace_back(bytes);
  return true;
}

class ConsoleBufferTest : public ::testing::Test {
 protected:
  void SetUp() override { recorded = {}; }
};

TEST_F(ConsoleBufferTest, HoldsTextBackUntilFlushedWithTheLineEndItWasGiven) {
  ConsoleBuffer console(Record, "\r\n", false);
  console.Show(">> A.PL1 is processing.");
  console.ShowLine("--FOUND CALL");
  console.ShowLine(std::string_view());  // an empty line without data
  EXPECT_TRUE(recorded.writes.empty());
  EXPECT_TRUE(console.Flush());
  EXPECT_EQ(recorded.writes,
            std::vector<std::string>{">> A.PL1 is processing.--FOUND CALL\r\n\r\n"});
  EXPECT_TRUE(console.Flush());
  EXPECT_EQ(recorded.writes.size(), 1U);
}

TEST_F(ConsoleBufferTest, ShowsEachLineAsItIsCompleteWhenAskedTo) {
  ConsoleBuffer console(Record, "\n", true);
  console.Show(">> A.PL1");
  EXPECT_TRUE(recorded.writes.empty());
  console.ShowLine(" is processing.");
  console.ShowLine("--FOUND CALL");
  EXPECT_EQ(recorded.writes,
            (std::vector<std::string>{">> A.PL1 is processing.\n", "--FOUND CALL\n"}));
}

// Lines that fit are copied whole; those that reach past the end of the
// buffer go piece by piece: both ways arrive whole and in order.
TEST_F(ConsoleBufferTest, TextLargerThanTheBufferArrivesWholeAndInOrder) {
  ConsoleBuffer console(Record, "\n", false);
  std::string expected;
  for (int line = 0; line < 20000; ++line) {
    const std::string text = "--FOUND CALL " + std::to_string(line);
    console.ShowLine(text);
    expected += text + "\n";
  }
  EXPECT_TRUE(console.Flush());
  std::string arrived;
  for (const std::string& write : recorded.writes) arrived += write;
  EXPECT_EQ(arrived, expected);
  EXPECT_GT(recorded.writes.size(), 1U);
}

TEST_F(ConsoleBufferTest, AfterAFailedWriteNothingMoreIsWritten) {
  ConsoleBuffer console(Record, "\n", false);
  console.ShowLine("lost");
  recorded.failing = true;
  EXPECT_FALSE(console.Flush());
  recorded.failing = false;
  console.ShowLine("dropped");
  EXPECT_FALSE(console.Flush());
  EXPECT_TRUE(recorded.writes.empty());
}

}  // namespace
}  // namespace karvo
