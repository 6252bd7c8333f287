/*
 * Feeds word lists to ParseScanOptions and checks the options or the usage error that comes back.
 * Every test goes through Parse, which turns its words into an argv. Two tests run over tables:
 * one of command lines that must be accepted, each with a check of the fields it is about, and one
 * of lines that must be refused, each with the exact message. The other two cover the defaults and
 * a second parse after a refused one.
 */
#include "scan/scan_options.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace karvo::scan {
namespace {

// Takes the words by value: argv needs writable characters, and the copy leaves a caller's table
// as it was. The pointers are good only until the return, when the words go, so a result must own
// the text it keeps.
OptionsResult Parse(std::vector<std::string> words) {
  // The program name goes in before any pointer is taken, since inserting at the front moves the
  // strings and would leave earlier pointers astray.
  words.insert(words.begin(), "karvo-scan");
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  // The closing null is not counted in argc, as for main: Parse({"p"}) passes argc 2 with three
  // entries in argv.
  argv.push_back(nullptr);
  return ParseScanOptions(static_cast<int>(words.size()), argv.data());
}

TEST(ScanOptions, DefaultsReadEveryPathAsCallsWithAutomaticMargins) {
  const OptionsResult result = Parse({"src", "more/A.PLI"});
  // The message after << is evaluated only when the assertion fails, so the optional is read only
  // when it holds a problem.
  ASSERT_FALSE(result.problem) << *result.problem;
  const ScanOptions& options = result.options;
  EXPECT_EQ(options.action, ScanAction::kScan);
  EXPECT_EQ(options.format, OutputFormat::kCalls);
  EXPECT_EQ(options.outputPath, "");
  EXPECT_EQ(options.settings.margins, MarginsChoice::kAuto);
  EXPECT_TRUE(options.settings.includeDirectories.empty());
  EXPECT_EQ(options.settings.includeExtensions,
            (std::vector<std::string>{"inc", "cpy", "pli", "pl1"}));
  EXPECT_EQ(options.extensions, (std::vector<std::string>{"pli", "pl1", "plx", "pls"}));
  // The parser leaves 0 as it is; ThreadCount in the scan turns it into a number later. With 8
  // processors and 2 files to scan that gives 2 threads.
  EXPECT_EQ(options.threads, 0U);
  EXPECT_FALSE(options.failOn);
  EXPECT_TRUE(options.disabledRules.empty());
  EXPECT_EQ(options.paths, (std::vector<std::string>{"src", "more/A.PLI"}));
}

TEST(ScanOptions, TakesEachOptionWhereverItStands) {
  using Check = std::function<void(const ScanOptions&)>;
  const struct {
    std::vector<std::string> words;
    // Looks only at the fields its row is about, so a stray change to another field passes
    // unnoticed here.
    Check check;
  } cases[] = {
      {{"--format=json", "p"}, [](auto& o) { EXPECT_EQ(o.format, OutputFormat::kJson); }},
      {{"p", "--format", "sarif"}, [](auto& o) { EXPECT_EQ(o.format, OutputFormat::kSarif); }},
      {{"--format=warnings", "--format=quickfix", "p"},
       [](auto& o) { EXPECT_EQ(o.format, OutputFormat::kQuickfix); }},
      {{"--format=html", "p"}, [](auto& o) { EXPECT_EQ(o.format, OutputFormat::kHtml); }},
      {{"--format=dot", "p"},
       [](auto& o) {
         EXPECT_EQ(o.format, OutputFormat::kDot);
         EXPECT_EQ(o.maxNodes, kDefaultMaxNodes);
       }},
      {{"--max-nodes=20", "p", "--max-nodes", "3000"},
       [](auto& o) { EXPECT_EQ(o.maxNodes, 3000U); }},
      {{"-o", "out.txt", "p"}, [](auto& o) { EXPECT_EQ(o.outputPath, "out.txt"); }},
      {{"-oout.txt", "p"}, [](auto& o) { EXPECT_EQ(o.outputPath, "out.txt"); }},
      {{"-I", "inc", "p", "-Icpy", "--include=x y"},
       [](auto& o) {
         // All three spellings add to one list in the order given, and the blank in "x y" does not
         // split the value.
         EXPECT_EQ(o.settings.includeDirectories, (std::vector<std::string>{"inc", "cpy", "x y"}));
       }},
      {{"--margins=free", "p"},
       [](auto& o) { EXPECT_EQ(o.settings.margins, MarginsChoice::kFree); }},
      {{"--margins=2,72", "p"},
       [](auto& o) {
         EXPECT_EQ(o.settings.margins, MarginsChoice::kGiven);
         EXPECT_EQ(o.settings.givenMargins.left, 2U);
         EXPECT_EQ(o.settings.givenMargins.right, 72U);
       }},
      {{"--margins=5,5", "--margins=auto", "p"},
       [](auto& o) { EXPECT_EQ(o.settings.margins, MarginsChoice::kAuto); }},
      {{"--ext=PLI,.inc", "p"},
       [](auto& o) {
         // The case is kept and a leading dot dropped: "PLI,.inc" gives PLI and inc.
         EXPECT_EQ(o.extensions, (std::vector<std::string>{"PLI", "inc"}));
       }},
      {{"--inc-ext=mac", "p"},
       [](auto& o) { EXPECT_EQ(o.settings.includeExtensions, (std::vector<std::string>{"mac"})); }},
      {{"-j", "15", "p"}, [](auto& o) { EXPECT_EQ(o.threads, 15U); }},
      {{"-j1", "p"}, [](auto& o) { EXPECT_EQ(o.threads, 1U); }},
      {{"--fail-on=warning", "p"}, [](auto& o) { EXPECT_EQ(o.failOn, Level::kWarning); }},
      {{"--fail-on=note", "p"}, [](auto& o) { EXPECT_EQ(o.failOn, Level::kNote); }},
      {{"--disable=external-call,dynamic-call", "--disable=call-cycle", "p"},
       [](auto& o) {
         // A repeated --disable adds to the list, so two ids from the first and one from the
         // second make three.
         EXPECT_EQ(o.disabledRules,
                   (std::vector<std::string>{"external-call", "dynamic-call", "call-cycle"}));
       }},
      {{"--", "-o", "--help"},
       [](auto& o) {
         // After -- even --help is a path, and -o asks for no argument.
         EXPECT_EQ(o.paths, (std::vector<std::string>{"-o", "--help"}));
       }},
      {{"p", "--help", "--format=bad"},
       [](auto& o) { EXPECT_EQ(o.action, ScanAction::kShowHelp); }},
      {{"--version"}, [](auto& o) { EXPECT_EQ(o.action, ScanAction::kShowVersion); }},
      {{"--callers=Calc", "p", "--callees", "A", "--callers", "B", "--depth=2"},
       [](auto& o) {
         // Calc and B are joined although the --callees between them goes to a list of its own.
         EXPECT_EQ(o.questions.callers, (std::vector<std::string>{"Calc", "B"}));
         EXPECT_EQ(o.questions.callees, (std::vector<std::string>{"A"}));
         EXPECT_EQ(o.questions.depth, 2U);
       }},
      {{"--diff", "--format=json", "old.json", "new.json"},
       [](auto& o) {
         EXPECT_EQ(o.action, ScanAction::kDiff);
         // The order matters: Diff reads the first path as the old graph and the second as the
         // new.
         EXPECT_EQ(o.paths, (std::vector<std::string>{"old.json", "new.json"}));
       }},
  };
  for (const auto& c : cases) {
    const OptionsResult result = Parse(c.words);
    // Stops at the first refused row, leaving later rows untried. Naming words[0] relies on each
    // row having at least one word.
    ASSERT_FALSE(result.problem) << c.words[0] << ": " << *result.problem;
    c.check(result.options);
  }
}

// Each row holds a single mistake, because only the first usage error is told. That is why
// --depth=0 comes with --callers=A: without a question, --depth would be wrong for a second
// reason. The thread count 99999999999, too large for 32 bits, must be refused like any
// non-number, not wrapped round.
TEST(ScanOptions, TellsEachUsageErrorInOneLine) {
  const struct {
    std::vector<std::string> words;
    const char* problem;
  } cases[] = {
      {{}, "no PATH named"},
      {{"--format=all", "p"}, "unknown format 'all'"},
      {{"--format=", "p"}, "unknown format ''"},
      {{"-x", "p"}, "unknown option -x"},
      {{"--colour", "p"}, "unknown option --colour"},
      {{"p", "-o"}, "-o needs an argument"},
      {{"p", "--format"}, "--format needs an argument"},
      {{"-o", "", "p"}, "-o needs a file name"},
      {{"-I", "", "p"}, "-I needs a directory"},
      {{"--margins=72,2", "p"}, "--margins wants auto, free or L,R with 1 <= L <= R, not '72,2'"},
      {{"--margins=0,72", "p"}, "--margins wants auto, free or L,R with 1 <= L <= R, not '0,72'"},
      {{"--margins=2", "p"}, "--margins wants auto, free or L,R with 1 <= L <= R, not '2'"},
      {{"--margins=2,72,80", "p"},
       "--margins wants auto, free or L,R with 1 <= L <= R, not '2,72,80'"},
      {{"--margins=+2,72", "p"}, "--margins wants auto, free or L,R with 1 <= L <= R, not '+2,72'"},
      {{"--ext=pli,,pl1", "p"}, "--ext wants a list of extensions, such as pli,pl1"},
      {{"--inc-ext=.", "p"}, "--inc-ext wants a list of extensions, such as pli,pl1"},
      {{"-j", "0", "p"}, "-j wants a number of threads from 1 up, not '0'"},
      {{"-j", "4x", "p"}, "-j wants a number of threads from 1 up, not '4x'"},
      {{"-j", "99999999999", "p"}, "-j wants a number of threads from 1 up, not '99999999999'"},
      {{"--fail-on=error", "p"}, "--fail-on wants warning or note, not 'error'"},
      {{"--max-nodes=0", "p"}, "--max-nodes wants a number from 1 up, not '0'"},
      {{"--max-nodes=many", "p"}, "--max-nodes wants a number from 1 up, not 'many'"},
      {{"--disable=external-call,nonsense", "p"}, "unknown rule 'nonsense'"},
      {{"--disable=External-Call", "p"}, "unknown rule 'External-Call'"},
      {{"--disable=", "p"},
       "--disable wants a list of rule ids, such as external-call,dynamic-call"},
      {{"--callers=", "p"}, "--callers needs a name"},
      {{"--callees", "", "p"}, "--callees needs a name"},
      {{"--callers=A", "--depth=0", "p"}, "--depth wants a number of steps from 1 up, not '0'"},
      {{"--depth=3", "p"}, "--depth wants --callers or --callees"},
      {{"--diff", "old.json"}, "--diff wants two files, the old graph and the new"},
      {{"--diff", "a", "b", "c"}, "--diff wants two files, the old graph and the new"},
      {{"--diff", "--format=sarif", "a", "b"}, "--diff writes calls or json, not sarif"},
      {{"--diff", "--callees=X", "a", "b"},
       "--callers, --callees and --depth ask a scan, not --diff"},
      {{"--diff", "--fail-on=note", "a", "b"}, "--fail-on belongs to a scan, not to --diff"},
  };
  for (const auto& c : cases) {
    const OptionsResult result = Parse(c.words);
    // The row is named by its expected message, since the first row has no words to show.
    ASSERT_TRUE(result.problem) << c.problem;
    // Compares the whole text, so rewording a message means changing its row too.
    EXPECT_EQ(*result.problem, c.problem);
  }
}

// Both parses run in one process, so anything kept from the refused line, such as a position in
// argv, could spoil the good one after it.
TEST(ScanOptions, ParsesAfreshEachTime) {
  ASSERT_TRUE(Parse({"-x", "p"}).problem);
  EXPECT_FALSE(Parse({"-j", "2", "p"}).problem);
}

}  // namespace
}  // namespace karvo::scan
