/*
 * Compares the exact bytes WriteMessage puts on a string stream: header, key order, and the length
 * when characters take several bytes or are replaced.
 */
#include "lsp/message_writer.h"

#include <gtest/gtest.h>

#include <sstream>

namespace karvo::lsp {
namespace {

TEST(MessageWriterTest, FramesTheCompactBodyByItsBytes) {
  std::ostringstream output;
  WriteMessage(output, {{"jsonrpc", "2.0"}, {"id", 1}, {"result", {{"name", "PAY\xc3\xa9"}}}});
  WriteMessage(output, {{"jsonrpc", "2.0"}, {"id", 2}, {"result", nullptr}});
  // The first body has 49 characters but 50 bytes, as its last letter takes two. Keys come out
  // sorted because nlohmann::json keeps them in an ordered map.
  EXPECT_EQ(output.str(),
            "Content-Length: 50\r\n\r\n"
            "{\"id\":1,\"jsonrpc\":\"2.0\",\"result\":{\"name\":\"PAY\xc3\xa9\"}}"
            "Content-Length: 38\r\n\r\n"
            R"({"id":2,"jsonrpc":"2.0","result":null})");
}

TEST(MessageWriterTest, WritesBytesThatAreNotUtf8AsReplacementCharacters) {
  std::ostringstream output;
  // The literal is split because B is a hex digit and would be read as part of the escape. The
  // length of 7 is two quotes, A, B and the three bytes of U+FFFD.
  WriteMessage(output,
               "A\xff"
               "B");
  EXPECT_EQ(output.str(),
            "Content-Length: 7\r\n\r\n\"A\xef\xbf\xbd"
            "B\"");
}

}  // namespace
}  // namespace karvo::lsp
