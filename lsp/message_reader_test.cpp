/*
 * Checks which bodies a MessageReader draws from a byte stream, and how it goes on after headers
 * or lengths that are wrong. A table pairs raw bytes with the bodies expected, and BodiesOf reads
 * each entry through a StringInput that hands out pieces of a given size, so one expectation must
 * hold however the input is cut. Two more tests cover the count of bytes passed over and the split
 * between taking buffered messages and reading more input.
 */
#include "lsp/message_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace karvo::lsp {
namespace {

std::string Framed(const std::string& body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Next returning false ends the loop, at the end of the input as well as at a last message cut
// short, whose partial body is not listed.
std::vector<std::string> BodiesOf(const std::string& bytes, std::size_t pieceSize) {
  StringInput input(bytes, pieceSize);
  MessageReader reader(input);
  std::vector<std::string> bodies;
  for (std::string body; reader.Next(&body);) bodies.push_back(body);
  return bodies;
}

struct FramingCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> bodies;
};

const std::string kFirst = R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})";
const std::string kSecond = R"({"jsonrpc":"2.0","method":"initialized","params":{}})";
// Holds header text as JSON escapes, not real line ends, and a character of two bytes, so a length
// counted in characters would come out one short.
const std::string kThird = "{\"text\":\"Content-Length: 5\\r\\n\\r\\n\xc3\xa9\"}";

// Stands below the three bodies because the constants of a file are initialised from top to
// bottom. In many entries the {} of a refused message touches the next header with no line end
// between, so Content-Length has to be found in the middle of a line. A length of 10 before kFirst
// yields its first ten bytes, {"jsonrpc", and the rest is passed over; a length of 9 before {}
// also takes the seven letters of Content from the next header, so kFirst is lost and reading
// recovers at kSecond.
const std::vector<FramingCase> kFramingCases = {
    {"one message", Framed(kFirst), {kFirst}},
    {"joined messages",
     Framed(kFirst) + Framed(kSecond) + Framed(kThird),
     {kFirst, kSecond, kThird}},
    {"a body holding a header and a blank line",
     "Content-Length: 26\r\n\r\nContent-Length: 3\r\n\r\nabc!!",
     {"Content-Length: 3\r\n\r\nabc!!"}},
    {"an empty body", "Content-Length: 0\r\n\r\n" + Framed(kFirst), {"", kFirst}},
    {"Content-Type after",
     "Content-Length: 2\r\nContent-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\n{}",
     {"{}"}},
    {"Content-Type before",
     "Content-Type: application/vscode-jsonrpc; charset=utf8\r\nContent-Length: 2\r\n\r\n{}",
     {"{}"}},
    {"other headers passed over", "X-Trace: 7\r\nContent-Length: 2\r\n\r\n{}", {"{}"}},
    {"name in lower case", "content-length: 2\r\n\r\n{}", {"{}"}},
    {"name in upper case, no blank", "CONTENT-LENGTH:2\r\n\r\n{}", {"{}"}},
    {"blanks and tabs around the value", "Content-length: \t 2 \t\r\n\r\n{}", {"{}"}},
    {"no Content-Length", "Content-Type: text/plain\r\n\r\n{}" + Framed(kFirst), {kFirst}},
    {"no header at all", "\r\n\r\n{}" + Framed(kFirst), {kFirst}},
    {"a length that is not a number", "Content-Length: two\r\n\r\n{}" + Framed(kFirst), {kFirst}},
    {"a negative length", "Content-Length: -2\r\n\r\n{}" + Framed(kFirst), {kFirst}},
    {"a signed length", "Content-Length: +2\r\n\r\n{}" + Framed(kFirst), {kFirst}},
    {"an empty length", "Content-Length:\r\n\r\n{}" + Framed(kFirst), {kFirst}},
    {"a length with a tail", "Content-Length: 2x\r\n\r\n{}" + Framed(kFirst), {kFirst}},
    {"a length too large to take",
     "Content-Length: 99999999999999999999999\r\n\r\n{}" + Framed(kFirst),
     {kFirst}},
    {"two lengths: reading goes on at the second",
     "Content-Length: 9\r\nContent-Length: 2\r\n\r\n{}" + Framed(kFirst),
     {"{}", kFirst}},
    {"a line that is no header, then a good header",
     "garbage\r\nContent-Length: 2\r\n\r\n{}",
     {"{}"}},
    {"line ends without CR", "Content-Length: 2\n\n{}" + Framed(kFirst), {kFirst}},
    {"bytes before the first header", "\x01junk\r\n" + Framed(kFirst), {kFirst}},
    {"a length too short: the rest is passed over",
     "Content-Length: 10\r\n\r\n" + kFirst + Framed(kSecond),
     {kFirst.substr(0, 10), kSecond}},
    {"a length too long: it takes the next header",
     "Content-Length: 9\r\n\r\n{}" + Framed(kFirst) + Framed(kSecond),
     {"{}Content", kSecond}},
    {"a header block longer than taken",
     "X-Long: " + std::string(MessageReader::kMaxHeaderBytes, 'x') + "\r\n\r\n" + Framed(kFirst),
     {kFirst}},
    {"an unfinished last body", Framed(kFirst) + "Content-Length: 10\r\n\r\n{}", {kFirst}},
    {"an unfinished last header", Framed(kFirst) + "Content-Len", {kFirst}},
    {"nothing", "", {}},
};

// Each case read whole, in small pieces, and a byte at a time, so that a
// message is cut at every one of its bytes.
TEST(MessageReaderTest, FramingCasesInEveryPieceSize) {
  for (const FramingCase& framing : kFramingCases) {
    for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{3}, std::size_t{7}, SIZE_MAX}) {
      EXPECT_EQ(BodiesOf(framing.bytes, pieceSize), framing.bodies)
          << framing.name << ", pieces of " << pieceSize;
    }
  }
}

TEST(MessageReaderTest, CountsTheBytesPassedOver) {
  StringInput input("junk" + Framed("{}") + "Content-Length: x\r\n\r\n" + Framed("[]"));
  MessageReader reader(input);
  std::string body;
  ASSERT_TRUE(reader.Next(&body));
  // Only the four bytes of junk count, not the header or body of a message that was taken.
  EXPECT_EQ(reader.SkippedBytes(), 4U);
  ASSERT_TRUE(reader.Next(&body));
  EXPECT_EQ(body, "[]");
  // The refused header block adds 17 bytes of text and 4 of line ends; its bad length names no
  // body to skip.
  EXPECT_EQ(reader.SkippedBytes(), 4U + 21U);
}

TEST(MessageReaderTest, TakesOnlyTheBytesReadUntilAskedToReadMore) {
  StringInput input(Framed("{}") + Framed("[]"));
  MessageReader reader(input);
  std::string body;
  // Nothing has been read yet, so a message waiting in the input is not seen.
  EXPECT_EQ(reader.NextBuffered(&body), ReadStep::kNeedBytes);
  ASSERT_TRUE(reader.ReadMore());
  EXPECT_EQ(reader.NextBuffered(&body), ReadStep::kMessage);
  EXPECT_EQ(body, "{}");
  EXPECT_EQ(reader.NextBuffered(&body), ReadStep::kMessage);
  EXPECT_EQ(body, "[]");
  // An empty buffer does not yet mean the end: the reader reports kEnd only after a ReadMore has
  // found no more input.
  EXPECT_EQ(reader.NextBuffered(&body), ReadStep::kNeedBytes);
  EXPECT_FALSE(reader.ReadMore());
  EXPECT_EQ(reader.NextBuffered(&body), ReadStep::kEnd);
  EXPECT_FALSE(reader.ReadMore());
}

}  // namespace
}  // namespace karvo::lsp
