/*
 * Checks the walk over a group's files, the enumeration routine beneath it and the stopping of a
 * worker's pass. The RunSources tests set up a system's files or search answers, run one group,
 * and compare the console text character by character along with the table entries and the files
 * opened. The GetFName tests call c_GETFNAME directly and look at the status and at the bytes it
 * wrote. The endless pass runs in a process of its own, so that a hang there ends as a failed
 * test.
 */
#include "sources/source_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "fake_system.h"
#include "null_system.h"
#include "sources/source_workers.h"

namespace karvo {
namespace {

// A name as the loop shows it: filled with blanks to 33 characters.
std::string Shown(const std::string& name) { return std::string(Text<33>(name).View()); }

// What the analysis of an empty source shows.
constexpr const char* kEmptySourceAnalysed = " ANALIZE STEP.2\n";

// The lines of an empty source that was opened, entered and analysed.
std::string Processed(const std::string& name) {
  return ">> " + Shown(name) + " is processing." + kEmptySourceAnalysed + " << complete.\n";
}

// What one run needs, with an empty reportPath so that no file is passed over. A Loop serves a
// single run: RunSources resets the table counts but not the SourceSet, whose searchStarted would
// make a second run continue the old search.
struct Loop {
  FakeSystem system;
  SourceSet sources;
  std::unique_ptr<RunTables> tables = std::make_unique<RunTables>();
  std::unique_ptr<SourceAnalyses> analyses = std::make_unique<SourceAnalyses>();
  std::string reportPath;

  // The walk keeps a reference to the group's text; the temporary lives until RunSources has
  // returned.
  SourcesOutcome Run(const char* group) {
    return RunSources(sources, Text<50>(group), reportPath, *tables, *analyses, system);
  }
};

// The stem ends at the first point or blank, so "MY PROG.PL1" gives "MY". The fields then cut what
// is too long: "VERYLONGNAME1.PL1" keeps 8 characters as its stem and 15 as its full name.
TEST(RunSources, EntersEveryFoundFileWithItsStemAndFullName) {
  struct Case {
    std::string name;
    std::string stem;
    std::string full;
  };
  // In name order, as the search hands them out.
  const Case cases[] = {
      {"ALPHA.X.PL1", "ALPHA", "ALPHA.X.PL1"},
      {"CALC", "CALC", "CALC"},
      {"MAIN.PL1", "MAIN", "MAIN.PL1"},
      {"MY PROG.PL1", "MY", "MY PROG.PL1"},
      {"NOEXT", "NOEXT", "NOEXT"},
      {"VERYLONGNAME1.PL1", "VERYLONG", "VERYLONGNAME1.P"},
  };
  Loop loop;
  std::string console;
  std::set<std::string> opened;
  for (const Case& c : cases) {
    loop.system.files[c.name] = "";
    console += Processed(c.name);
    opened.insert(c.name);
  }
  // Lies in a subdirectory, so "*.*" must not reach it; it is missing from both the expected
  // console and the expected set.
  loop.system.files["sub/OTHER.PL1"] = "";

  EXPECT_EQ(loop.Run("*.*"), SourcesOutcome::kLoopFinished);
  EXPECT_EQ(loop.system.console, console);
  EXPECT_EQ(loop.system.sourcesOpened, opened);
  // Cleared because the search reached its end after at least one name had been taken.
  EXPECT_FALSE(loop.sources.moreSources);
  EXPECT_FALSE(loop.sources.errorSeen);
  ASSERT_EQ(loop.tables->sourceCount, std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // Table entries count from 1, the cases from 0.
    const SourceEntry& entry = loop.tables->Source(static_cast<std::uint16_t>(i + 1));
    EXPECT_EQ(entry.stemName.View(), Text<8>(c.stem).View()) << "case: " << c.name;
    EXPECT_EQ(entry.fullName.View(), Text<15>(c.full).View()) << "case: " << c.name;
  }
}

// A failed open takes neither a source slot nor a table entry, so B.PL1 becomes entry 1. The walk
// still finishes normally, and only errorSeen remembers the failure.
TEST(RunSources, FileThatDoesNotOpenIsShownAndSkipped) {
  Loop loop;
  loop.system.files = {{"A.PL1", ""}, {"B.PL1", ""}};
  loop.system.openFailures = {{"A.PL1", "37"}};

  EXPECT_EQ(loop.Run("*.PL1"), SourcesOutcome::kLoopFinished);
  EXPECT_EQ(loop.system.console,
            " >>> Terget File(" + Shown("A.PL1") + ") is not OPEN (37)-\n" + Processed("B.PL1"));
  EXPECT_TRUE(loop.sources.errorSeen);
  EXPECT_EQ(loop.system.sourcesOpened, std::set<std::string>{"B.PL1"});
  ASSERT_EQ(loop.tables->sourceCount, 1);
  EXPECT_EQ(loop.tables->Source(1).fullName.View(), Text<15>("B.PL1").View());
}

// Once ten sources have been opened the walk asks the search for no more names, so F11 and F12 are
// never opened.
TEST(RunSources, StopsAfterTenFilesInNameOrder) {
  Loop loop;
  std::set<std::string> firstTen;
  // Adds the files backwards, F12 first, so that the expected order can come only from the names.
  for (int i = 12; i >= 1; --i) {
    // Two digits for every number: 102 gives "F02" and 110 gives "F10", which keeps name order and
    // number order the same.
    const std::string name = "F" + std::to_string(100 + i).substr(1) + ".PL1";
    loop.system.files[name] = "";
    if (i <= 10) firstTen.insert(name);
  }

  EXPECT_EQ(loop.Run("F*.PL1"), SourcesOutcome::kLoopFinished);
  EXPECT_EQ(loop.system.sourcesOpened, firstTen);
  EXPECT_EQ(loop.tables->sourceCount, 10);
  EXPECT_EQ(loop.tables->Source(10).stemName.View(), Text<8>("F10").View());
}

// The search returns bare names, and the walk puts the group's directory before them to open the
// file. The A.PL1 outside "sub" would be opened instead if that were left out. The console and the
// table show the bare name only.
TEST(RunSources, OpensFilesInTheGroupsDirectory) {
  Loop loop;
  loop.system.files = {{"A.PL1", ""}, {"sub/B.PL1", ""}, {"sub/A.PL1", ""}, {"sub/deep/C.PL1", ""}};

  EXPECT_EQ(loop.Run("sub/*.PL1"), SourcesOutcome::kLoopFinished);
  EXPECT_EQ(loop.system.sourcesOpened, (std::set<std::string>{"sub/A.PL1", "sub/B.PL1"}));
  EXPECT_EQ(loop.system.console, Processed("A.PL1") + Processed("B.PL1"));
  ASSERT_EQ(loop.tables->sourceCount, 2);
  EXPECT_EQ(loop.tables->Source(1).fullName.View(), Text<15>("A.PL1").View());
}

TEST(RunSources, GroupMatchingNothingStopsTheRun) {
  Loop loop;
  loop.system.files = {{"A.INC", ""}};

  EXPECT_EQ(loop.Run("*.PL1"), SourcesOutcome::kNoFileMatches);
  EXPECT_EQ(loop.system.console, ">>>>> Tirget File not Found\n");
  EXPECT_EQ(loop.tables->sourceCount, 0);
}

// A search whose answers are given in advance, and the console it shows on.
class ScriptedSearch final : public NullSystem {
 public:
  // Must hold at least as many steps as the search will be asked for, since Next takes from the
  // front without checking.
  std::deque<SearchStep> steps;
  std::string console;

  void Show(std::string_view text) override { console.append(text); }
  void ShowLine(std::string_view text) override { console.append(text).push_back('\n'); }
  SearchStep StartSearch(std::string_view, std::string_view* found) override { return Next(found); }
  SearchStep ContinueSearch(std::string_view* found) override { return Next(found); }

 private:
  // Gives the name with a failed step too, so a caller that used it without a match would be
  // noticed.
  SearchStep Next(std::string_view* found) {
    const SearchStep step = steps.front();
    steps.pop_front();
    *found = "A.PL1";
    return step;
  }
};

// The source found before the failure is still processed and entered, and the error line follows
// it. Two steps suffice only for a walk that does not read ahead: a failure met ahead of its turn
// would be asked for again.
TEST(RunSources, BrokenSearchStopsWithAnErrorLine) {
  ScriptedSearch system;
  system.steps = {SearchStep::kFound, SearchStep::kFailed};
  SourceSet sources;
  auto tables = std::make_unique<RunTables>();
  auto analyses = std::make_unique<SourceAnalyses>();

  EXPECT_EQ(RunSources(sources, Text<50>("*.PL1"), "", *tables, *analyses, system),
            SourcesOutcome::kEnumerationError);
  // The failure came on a continued search; at the start it would have been kNoFileMatches, with
  // another outcome and another line.
  EXPECT_EQ(sources.searchStatus, kSearchBroken);
  EXPECT_EQ(system.console, Processed("A.PL1") + ">>>>> error at c_getfname\n");
  EXPECT_EQ(tables->sourceCount, 1);
}

// Starts a first pass over a source whose reads never end, abandons it and
// ends the process with status 0 once the pass has stopped; a watchdog ends
// it with status 3 if the pass has not stopped within ten seconds.
void AbandonAPassOverAnEndlessSourceThenExit() {
  // Detached because nobody joins it: the process ends through std::_Exit, from here or from
  // below, whichever comes first.
  std::thread([] {
    std::this_thread::sleep_for(std::chrono::seconds(10));
    std::_Exit(3);
  }).detach();
  FakeSystem system;
  system.files["ENDLESS.PL1"] = " CALL X;\n";
  system.endlessSources.insert("ENDLESS.PL1");
  const auto analysis = std::make_unique<SourceAnalysis>();
  const auto workers = std::make_unique<SourceWorkers>();
  // Status 1 tells a failed set-up from a pass that did not stop, which ends with 3.
  if (system.OpenSource(0, "ENDLESS.PL1") != "00" || !workers->Start(0, *analysis, system)) {
    std::_Exit(1);
  }
  workers->Abandon(0);
  // Ends the process without running destructors, so neither the workers' clean-up nor the
  // sleeping watchdog can affect the status.
  std::_Exit(0);
}

// A pass whose events will never be shown stops at its next events once it
// is abandoned, instead of reading its source to the end.
TEST(SourceWorkers, AbandonStopsThePassOverAnEndlessSource) {
  // The function runs in a child process, so std::_Exit ends that child and not the test program.
  EXPECT_EXIT(AbandonAPassOverAnEndlessSourceThenExit(), ::testing::ExitedWithCode(0), "");
}

// The zeroed array supplies the NUL behind the text, which may therefore have at most 50
// characters; the length is not checked.
SearchPattern Pattern(const std::string& text) {
  SearchPattern pattern{};
  std::copy(text.begin(), text.end(), pattern.begin());
  return pattern;
}

constexpr SearchMode kStart = {'0', '\0'};
constexpr SearchMode kContinue = {'1', '\0'};

// The calls build on each other: the third continues the search that the second started, and finds
// its only match used up.
TEST(GetFName, StatusTellsFoundNoMatchAndListEnd) {
  FakeSystem system;
  system.files = {{"A.PL1", ""}};
  FoundName found{};
  // A filler that no name here contains, so that bytes left untouched can be recognised.
  found.fill('Z');
  char status = ' ';

  c_GETFNAME(system, Pattern("*.INC"), kStart, found, status);
  EXPECT_EQ(status, kNoFileMatches);
  EXPECT_EQ(found[0], 'Z');

  c_GETFNAME(system, Pattern("*.PL1"), kStart, found, status);
  EXPECT_EQ(status, kFileFound);
  EXPECT_STREQ(found.data(), "A.PL1");

  c_GETFNAME(system, Pattern("*.PL1"), kContinue, found, status);
  EXPECT_EQ(status, kNoFurtherFile);
  EXPECT_STREQ(found.data(), "A.PL1");
  // "A.PL1" and its NUL fill places 0 to 5, so place 6 is the first one the routine must not have
  // written.
  EXPECT_EQ(found[6], 'Z');
}

TEST(GetFName, FailedSearchStartIsNoMatchAndFailedContinuationIsBroken) {
  ScriptedSearch system;
  system.steps = {SearchStep::kFailed, SearchStep::kFailed};
  FoundName found{};
  char status = ' ';

  c_GETFNAME(system, Pattern("*.PL1"), kStart, found, status);
  EXPECT_EQ(status, kNoFileMatches);
  c_GETFNAME(system, Pattern("*.PL1"), kContinue, found, status);
  EXPECT_EQ(status, kSearchBroken);
  // ScriptedSearch handed out "A.PL1" both times, so an empty field proves that a name is copied
  // on a match only.
  EXPECT_EQ(found[0], '\0');
}

// Names of 32 characters fit; longer ones, and names ending in a blank, do
// not, and are cut to 32.
TEST(GetFName, NameThatTheFieldCannotHoldIsCutAndToldApart) {
  struct Case {
    std::string name;
    char status;
  };
  // The first name has exactly 32 characters, the second 40. "TRAIL.PL1 " has only 10 and fails
  // for its last blank alone, while a blank inside a name does no harm.
  const Case cases[] = {
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", kFileFound},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.PL1", kNameDoesNotFit},
      {"TRAIL.PL1 ", kNameDoesNotFit},
      {"IN SIDE.PL1", kFileFound},
  };
  for (const Case& c : cases) {
    FakeSystem system;
    system.files = {{c.name, ""}};
    FoundName found;
    found.fill('Z');
    char status = ' ';
    c_GETFNAME(system, Pattern("*.*"), kStart, found, status);
    EXPECT_EQ(status, c.status) << c.name;
    // Names shorter than 32 are expected whole, "TRAIL.PL1 " with its blank. The filler would show
    // up in the comparison if the NUL were missing.
    EXPECT_STREQ(found.data(), c.name.substr(0, 32).c_str()) << c.name;
  }
}

}  // namespace
}  // namespace karvo
