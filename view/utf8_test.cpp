/*
 * Runs ValidUtf8 over a table of well-formed and broken byte strings and compares whole results,
 * so that both the bytes kept and the number of replacements are checked.
 */
#include "view/utf8.h"

#include <gtest/gtest.h>

namespace karvo::view {
namespace {

TEST(Utf8, KeepsWellFormedTextAndReplacesEveryOtherByte) {
  const std::string replacement = "\xEF\xBF\xBD";
  struct Case {
    const char* what;
    std::string text;
    std::string valid;
  };
  // A rejected sequence costs one replacement for its first byte, and the scan resumes at the
  // next: F0 9F 98 gives three, as 9F and 98 cannot start a sequence.
  const Case cases[] = {
      {"ASCII", "PRTLINE", "PRTLINE"},
      {"two, three and four bytes", "\xC3\x84\xE2\x82\xAC\xF0\x9F\x98\x80",
       "\xC3\x84\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"cut inside a sequence", "X\xC3\x84\xC3", "X\xC3\x84" + replacement},
      {"cut inside a four-byte sequence", "\xF0\x9F\x98", replacement + replacement + replacement},
      {"lone continuation",
       "A\x80"
       "B",
       "A" + replacement + "B"},
      {"overlong", "\xC0\xAF", replacement + replacement},
      {"overlong three bytes", "\xE0\x80\xAF", replacement + replacement + replacement},
      {"surrogate", "\xED\xA0\x80", replacement + replacement + replacement},
      {"above U+10FFFF", "\xF4\x90\x80\x80", replacement + replacement + replacement + replacement},
  };
  for (const Case& c : cases) EXPECT_EQ(ValidUtf8(c.text), c.valid) << c.what;
}

}  // namespace
}  // namespace karvo::view
