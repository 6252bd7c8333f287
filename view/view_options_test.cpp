/*
 * Feeds word lists to ParseViewOptions and checks either the options it fills in or the exact
 * usage message it returns. The tests go through Parse, which builds argc and argv from plain
 * strings, and the tables put several command lines through one process. That works because
 * ParseViewOptions resets getopt's global state on entry.
 */
#include "view/view_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/formats.h"
#include "view/test_support.h"

namespace karvo::view {
namespace {

// The result can outlive line: ViewOptions keeps its paths as std::string copies, not as pointers
// into argv.
OptionsResult Parse(std::vector<std::string> words) {
  CommandLine line(std::move(words));
  return ParseViewOptions(line.Argc(), line.Argv());
}

TEST(ViewOptions, ReadsFormatOutputAndReportInAnyOrder) {
  struct Case {
    std::vector<std::string> words;
    const char* format;
    const char* output;
    const char* report;
  };
  // The first case has no --format and so expects the default, html. In the last, -oout carries
  // its argument in the same word, and -- makes -PAY.XRF a report instead of a group of short
  // options.
  const Case cases[] = {
      {{"PAY.XRF"}, "html", "", "PAY.XRF"},
      {{"--format=dot", "-o", "calls.dot", "PAY.XRF"}, "dot", "calls.dot", "PAY.XRF"},
      {{"PAY.XRF", "--format", "json", "--output=pay.json"}, "json", "pay.json", "PAY.XRF"},
      {{"-oout", "--format=quickfix", "--", "-PAY.XRF"}, "quickfix", "out", "-PAY.XRF"},
  };
  for (const Case& c : cases) {
    const OptionsResult result = Parse(c.words);
    // ASSERT, since the checks below mean nothing after a usage error; the message is read only
    // when the assertion fails, that is, when problem is set.
    ASSERT_FALSE(result.problem) << result.problem->message;
    EXPECT_EQ(result.options.action, ViewAction::kRender);
    EXPECT_EQ(result.options.writer, FindFormat(c.format));
    EXPECT_EQ(result.options.outputPath, c.output);
    EXPECT_EQ(result.options.reportPath, c.report);
  }
}

TEST(ViewOptions, DiffReadsTwoReportsTheOlderFirst) {
  struct Case {
    std::vector<std::string> words;
    DiffForm form;
    const char* output;
  };
  // In the second case --diff comes last: the parser only notes it while reading words and checks
  // format and reports once all are read.
  const Case cases[] = {
      {{"--diff", "OLD.XRF", "NEW.XRF"}, DiffForm::kLines, ""},
      {{"OLD.XRF", "--format=json", "NEW.XRF", "--diff", "-o", "d.json"},
       DiffForm::kJson,
       "d.json"},
  };
  for (const Case& c : cases) {
    const OptionsResult result = Parse(c.words);
    ASSERT_FALSE(result.problem) << result.problem->message;
    EXPECT_EQ(result.options.action, ViewAction::kDiff);
    EXPECT_EQ(result.options.diffForm, c.form);
    EXPECT_EQ(result.options.outputPath, c.output);
    EXPECT_EQ(result.options.olderReportPath, "OLD.XRF");
    EXPECT_EQ(result.options.reportPath, "NEW.XRF");
  }
}

TEST(ViewOptions, HelpAndVersionWinOverTheRest) {
  // pdf is no error here because the format name is looked up only after help and version have
  // returned.
  EXPECT_EQ(Parse({"--format=pdf", "--help"}).options.action, ViewAction::kShowHelp);
  EXPECT_EQ(Parse({"--version"}).options.action, ViewAction::kShowVersion);
  EXPECT_EQ(Parse({"--diff", "--help"}).options.action, ViewAction::kShowHelp);
}

TEST(ViewOptions, TellsEachUsageError) {
  // Some cases turn on getopt's details: -v is reported although it stands in the group -vo,
  // --he=1 is traced to --help as the one long option starting with "he", and -fx fails because f
  // is only the key of --format, not a short option.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{}, "no report named"},
      {{"A.XRF", "B.XRF"}, "one report at a time"},
      {{"--format=svg", "A.XRF"}, "unknown format 'svg'"},
      {{"--format"}, "--format needs an argument"},
      {{"-o", "", "A.XRF"}, "-o needs a file name"},
      {{"-vo", "x", "A.XRF"}, "unknown option -v"},
      {{"--verbose", "A.XRF"}, "unknown option --verbose"},
      {{"--diff", "A.XRF"}, "--diff compares two reports, the older first"},
      {{"--diff", "A.XRF", "B.XRF", "C.XRF"}, "--diff compares two reports, the older first"},
      {{"--diff", "--format=html", "A.XRF", "B.XRF"},
       "--diff writes lines, or JSON with --format=json"},
      {{"--diff=yes", "A.XRF", "B.XRF"}, "--diff takes no argument"},
      {{"--he=1"}, "--help takes no argument"},
      {{"--format=json", "-fx", "A.XRF"}, "unknown option -f"},
  };
  for (const auto& [words, message] : cases) {
    const OptionsResult result = Parse(words);
    // Must stop the test when no problem is set, as the next line dereferences it.
    ASSERT_TRUE(result.problem) << message;
    EXPECT_EQ(result.problem->message, message);
  }
}

}  // namespace
}  // namespace karvo::view
