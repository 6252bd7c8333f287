/*
 * Checks the two steps from program arguments to options separately: splitting a command text into
 * words, and joining arguments into that text. Expected texts pass through Text of the same width
 * as the result, so both sides are filled and cut alike before they are compared.
 */
#include "run/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace karvo {
namespace {

TEST(ReadCommandLine, TakesGroupHelpAndTagFromTheWords) {
  // Longer than the 50 characters of the group: the group is cut, but the option behind it is
  // still found because the words are split before the cut.
  const std::string sixty(60, 'A');
  struct Case {
    std::string text;
    std::string group;
    bool help;
    bool tag;
  };
  const Case cases[] = {
      {"", "", true, false},
      {"/?", "/?", true, false},
      {"/? X", "/?", true, false},
      {"/?X", "/?X", false, false},
      {"/T", "/T", false, false},
      {"AA*.* /t", "AA*.*", false, true},
      {"AA*.* /T X", "AA*.*", false, true},
      {"AA*.* X /T", "AA*.*", false, false},
      {"AA*.* -T", "AA*.*", false, false},
      {"AA*.* /TAG", "AA*.*", false, false},
      {"AA*.*    /T", "AA*.*", false, true},
      {sixty + " /T", sixty.substr(0, 50), false, true},
  };
  for (const Case& c : cases) {
    const CommandLine line = ReadCommandLine(Text<128>(c.text));
    EXPECT_EQ(line.targetGroup.View(), Text<50>(c.group).View()) << "case: " << c.text;
    EXPECT_EQ(line.helpWanted, c.help) << "case: " << c.text;
    EXPECT_EQ(line.tagJump, c.tag) << "case: " << c.text;
  }
}

TEST(JoinArguments, JoinsWithSingleBlanksFromTheFirstNonBlank) {
  // 100 characters, the joining blank and 27 of the 40 B's make up the 128 that fit.
  const std::string long1(100, 'A');
  const std::string long2(40, 'B');
  struct Case {
    std::vector<std::string> arguments;
    std::string text;
  };
  // Blanks in front are dropped before the text is cut, so they take no room from the 128
  // characters; an empty argument in the middle leaves two blanks.
  const Case cases[] = {
      {{}, ""},
      {{"AA*.*"}, "AA*.*"},
      {{"AA*.*", "/T"}, "AA*.* /T"},
      {{"AA*.*", "", "/T"}, "AA*.*  /T"},
      {{"", " ", "AA*.*", "/T"}, "AA*.* /T"},
      {{"  AA*.*"}, "AA*.*"},
      {{"", ""}, ""},
      {{long1, long2}, long1 + " " + long2.substr(0, 27)},
      {{std::string(127, 'C'), "D"}, std::string(127, 'C') + " "},
      {{std::string(128, 'C'), "D"}, std::string(128, 'C')},
      {{"", " ", std::string(127, 'C'), "D"}, std::string(127, 'C') + " "},
  };
  for (const Case& c : cases) {
    // The first entry stands for the program's own name, which JoinArguments skips.
    std::vector<const char*> argv = {"karvo"};
    std::string shown;
    for (const std::string& argument : c.arguments) {
      argv.push_back(argument.c_str());
      shown += "[" + argument + "]";
    }
    const Text<128> text = JoinArguments(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(text.View(), Text<128>(c.text).View()) << "arguments: " << shown;
  }
}

}  // namespace
}  // namespace karvo
