/*
 * Scans small PL/I sources, most of them written to a temporary directory, and compares the
 * outcome with expected lists of strings. A test writes its main file and members through the
 * fixture, runs ScanFile or ScanText with the fixture's settings, and has the helpers turn calls,
 * findings and paths into short strings. These keep the order of the scan's own lists, so one
 * comparison checks both the positions and the point at which a member was read in. The file index
 * in them points into scan.files, where the main file stands at 0.
 */
#include "scan/file_scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scan/resolver.h"
#include "scan/rules.h"
#include "scoped_temp_dir.h"

namespace karvo::scan {
namespace {

using karvo::testing::ScopedTempDir;

/// FILE-INDEX:LINE:COLUMN NAME, one per call site.
std::vector<std::string> Calls(const FileScan& scan) {
  // A call holds the index of its name, not the name, so the names are first laid out in a vector;
  // at() below then throws on an index out of range instead of reading past the end.
  const std::vector<std::string_view> names(scan.callNames.begin(), scan.callNames.end());
  std::vector<std::string> calls;
  for (const RawCall& call : scan.calls) {
    calls.push_back(std::to_string(call.At().file) + ":" + std::to_string(call.At().line) + ":" +
                    std::to_string(call.At().column) + " " + std::string(names.at(call.name)));
  }
  return calls;
}

/// RULE LEVEL FILE-INDEX:LINE:COLUMN SUBJECT, one per finding.
std::vector<std::string> Findings(const FileScan& scan) {
  std::vector<std::string> findings;
  for (const Finding& finding : scan.findings) {
    // The subject depends on the rule: the member's name for the include rules, the path of the
    // file for not-text and unterminated.
    findings.push_back(std::string(RuleOf(finding.rule).id) + " " + LevelName(finding.level) + " " +
                       std::to_string(finding.at.file) + ":" + std::to_string(finding.at.line) +
                       ":" + std::to_string(finding.at.column) + " " + finding.subject);
  }
  return findings;
}

// Cuts the root and the slash after it from each path, in the order of the file indexes. The paths
// must start with root, which is not checked: substr only throws if a path is shorter than the
// part cut off.
std::vector<std::string> Paths(const FileScan& scan, const std::string& root) {
  std::vector<std::string> paths;
  for (const FileRecord& file : scan.files) paths.push_back(file.path.substr(root.size() + 1));
  return paths;
}

// Googletest makes a new fixture for each test, so a test starts with an empty directory of its
// own and default settings, and may change either before it scans.
class ScanFileTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& relative, const std::string& text) {
    return directory.Write(relative, text);
  }
  // The generic form has forward slashes on Windows too, which the expected paths, joined with
  // "/", rely on.
  std::string Root() const { return directory.Path().generic_string(); }

  ScopedTempDir directory;
  // As they stand, the margins are chosen automatically and a member is tried with inc, cpy, pli
  // and pl1.
  ScanSettings settings;
};

TEST_F(ScanFileTest, ReadsAMemberInPlaceAtItsOwnFileAndLines) {
  const std::string main = Write("main.pli",
                                 "MAIN: PROC OPTIONS(MAIN);\n"
                                 "  %INCLUDE DEFS;\n"
                                 "  CALL AFTER;\n"
                                 "END MAIN;\n");
  Write("defs.inc", "\n  CALL INMEMBER;\n");
  const FileScan scan = ScanFile(main, settings);
  EXPECT_FALSE(scan.failure);
  EXPECT_EQ(Paths(scan, Root()), (std::vector<std::string>{"main.pli", "defs.inc"}));
  // The empty first line counts, and the newline at the end opens no third line.
  EXPECT_EQ(scan.files[1].lines, 2U);
  EXPECT_EQ(Calls(scan), (std::vector<std::string>{"1:2:8 INMEMBER", "0:3:8 AFTER"}));
  ASSERT_EQ(scan.calls.size(), 2U);
  // The call stands in defs.inc but belongs to the block of MAIN, which was open at the include.
  EXPECT_EQ(scan.calls.begin()->block, 0U);
  ASSERT_EQ(scan.includes.size(), 1U);
  // The place is that of the member's name, not of the percent sign: two blanks, the eight
  // characters of %INCLUDE and a blank put DEFS at column 12.
  EXPECT_EQ(scan.includes[0].at, (Location{0, 2, 12}));
  EXPECT_EQ(scan.includes[0].member, "DEFS");
  EXPECT_EQ(scan.includes[0].file, 1U);
  ASSERT_EQ(scan.blocks.size(), 1U);
  EXPECT_EQ(scan.blocks.begin()->endLine, 4U);
}

// The files of a stretch pack their lists into one store: each scan reads
// its own while the others are let go.
TEST_F(ScanFileTest, ScansReadInStretchesReadTheirOwnListsWhenOthersGo) {
  constexpr std::size_t kFiles = 40;
  std::vector<std::string> paths;
  for (std::size_t f = 0; f < kFiles; ++f) {
    paths.push_back(
        Write("f" + std::to_string(f) + ".pli",
              "P" + std::to_string(f) + ": PROC; CALL X" + std::to_string(f) + "; END;\n"));
  }
  // Sized before the threads start: each call then writes an element of its own, and the vector
  // never moves, so no lock is needed.
  std::vector<FileScan> scans(kFiles);
  IncludeFinder finder(settings.includeDirectories, settings.includeExtensions);
  ReadInStretches(kFiles, 2, [&](std::size_t file, const std::shared_ptr<PackedStore>& store) {
    scans[file] = ScanFile(paths[file], settings, finder, store);
  });
  // Holds only while a stretch of 40 files on 2 threads has at least two files in it.
  EXPECT_EQ(scans[0].store, scans[1].store) << "one store for a stretch";
  // Drops the even scans' shares of the stores; the odd scans must keep the stores alive for the
  // checks below.
  for (std::size_t f = 0; f < kFiles; f += 2) scans[f] = FileScan();
  for (std::size_t f = 1; f < kFiles; f += 2) {
    // With f = 1 the line is "P1: PROC; CALL X1;", where X1 starts at column 16; from f = 10 the
    // label is one digit longer and moves it to 17.
    EXPECT_EQ(Calls(scans[f]), (std::vector<std::string>{"0:1:" + std::to_string(f < 10 ? 16 : 17) +
                                                         " X" + std::to_string(f)}));
    ASSERT_EQ(scans[f].blocks.size(), 1U);
    EXPECT_EQ(scans[f].blocks.begin()->names.at(0).name, "P" + std::to_string(f));
  }
}

TEST_F(ScanFileTest, LooksInEachIncludeDirectoryAfterItsOwn) {
  const std::string main = Write("src/main.pli", "%INCLUDE LIB(COMMON);\nCALL X;\n");
  Write("copy/Common.CPY", "CALL FROM_COPY;\n");
  // The first directory does not exist, and the search must pass over it to the second. COMMON
  // also has to match Common.CPY whatever the case of name and extension.
  settings.includeDirectories = {Root() + "/none", Root() + "/copy"};
  const FileScan scan = ScanFile(main, settings);
  EXPECT_EQ(Paths(scan, Root()), (std::vector<std::string>{"src/main.pli", "copy/Common.CPY"}));
  EXPECT_EQ(Calls(scan), (std::vector<std::string>{"1:1:6 FROM_COPY", "0:2:6 X"}));
}

TEST_F(ScanFileTest, AMemberNotFoundIsANoteAndTheScanGoesOn) {
  const std::string main = Write("main.pli", "CALL A;\n%INCLUDE 'nosuch.inc', THERE;\nCALL B;\n");
  Write("there.pli", "CALL C;\n");
  const FileScan scan = ScanFile(main, settings);
  // Column 11 is the first letter of the name, after the quote at column 10.
  EXPECT_EQ(Findings(scan), (std::vector<std::string>{"include-not-found note 0:2:11 nosuch.inc"}));
  EXPECT_EQ(Calls(scan), (std::vector<std::string>{"0:1:6 A", "1:1:6 C", "0:3:6 B"}));
  ASSERT_EQ(scan.includes.size(), 2U);
  EXPECT_FALSE(scan.includes[0].file);
  // The missing member took no file index, so THERE, found through the extension pli, is file 1.
  EXPECT_EQ(scan.includes[1].file, 1U);
}

TEST_F(ScanFileTest, AnIncludeThatIncludesItselfIsAWarningAndNotReadAgain) {
  const std::string main = Write("a.pli", "%INCLUDE B;\nCALL IN_A;\n");
  Write("b.inc", "%INCLUDE SELF;\n%INCLUDE A;\nCALL IN_B;\n");
  Write("self.inc", "%INCLUDE SELF;\nCALL IN_SELF;\n");
  const FileScan scan = ScanFile(main, settings);
  // The files are a.pli (0), b.inc (1) and self.inc (2). SELF is met while it is itself being
  // read, and A while the main file is still open two readings up, so the main file counts in the
  // cycle check too. Each time only that include is passed over, and the rest of its file is read.
  EXPECT_EQ(Findings(scan), (std::vector<std::string>{"include-cycle warning 2:1:10 SELF",
                                                      "include-cycle warning 1:2:10 A"}));
  EXPECT_EQ(Calls(scan), (std::vector<std::string>{"2:2:6 IN_SELF", "1:3:6 IN_B", "0:2:6 IN_A"}));
}

TEST_F(ScanFileTest, AnIncludeCutShortByTheEndOfTheFileReadsNothing) {
  // Read after the end, the file would include itself again and again.
  const std::string main = Write("main.pli", "CALL A;\n%INCLUDE MAIN");
  const FileScan scan = ScanFile(main, settings);
  EXPECT_EQ(Calls(scan), (std::vector<std::string>{"0:1:6 A"}));
  // Without its semicolon the statement is not listed even as an include not found.
  EXPECT_TRUE(scan.includes.empty());
}

TEST_F(ScanFileTest, ReadsAMemberAtEachIncludeAndAnXIncludeOnce) {
  const std::string main = Write("main.pli",
                                 "%XINCLUDE M; %XINCLUDE M;\n"
                                 "%INCLUDE N; %INCLUDE N; %XINCLUDE N;\n");
  Write("m.inc", "CALL FROM_M;\n");
  Write("n.inc", "CALL FROM_N;\n");
  const FileScan scan = ScanFile(main, settings);
  // A member read twice still has one entry here, and both its readings give calls with the same
  // file index.
  EXPECT_EQ(Paths(scan, Root()), (std::vector<std::string>{"main.pli", "m.inc", "n.inc"}));
  // The last %XINCLUDE N adds no call: N was already read by a plain %INCLUDE, which counts as
  // well.
  EXPECT_EQ(Calls(scan),
            (std::vector<std::string>{"1:1:6 FROM_M", "2:1:6 FROM_N", "2:1:6 FROM_N"}));
  // An %XINCLUDE that reads nothing is still listed: two on the first line and three on the
  // second.
  EXPECT_EQ(scan.includes.size(), 5U);
}

// Members that include each other ten times each would be read 10^5 times
// over five levels: the file stops at 1,000, with one warning.
TEST_F(ScanFileTest, AFileReadsAtMostAThousandMembersInPlace) {
  std::string tenIncludes;
  for (int i = 0; i < 10; ++i) tenIncludes += "%INCLUDE NEXT;\n";
  // Members are read depth first, so the tree under M1 uses up the thousand readings before the
  // ten includes of NEXT are met; those are then includes without a file.
  const std::string main = Write("main.pli", "%INCLUDE M1;\n" + tenIncludes);
  for (int level = 1; level <= 5; ++level) {
    std::string member = "CALL X" + std::to_string(level) + ";\n";
    for (int i = 0; i < 10; ++i) member += "%INCLUDE M" + std::to_string(level + 1) + ";\n";
    Write("m" + std::to_string(level) + ".inc", member);
  }
  Write("m6.inc", "CALL X6;\n");
  Write("next.inc", "CALL NEXT;\n");
  const FileScan scan = ScanFile(main, settings);
  // Each member read gives its one call.
  EXPECT_EQ(scan.calls.size(), 1000U);
  const std::vector<std::string> findings = Findings(scan);
  ASSERT_EQ(findings.size(), 1U);
  EXPECT_EQ(findings[0].substr(0, 22), "include-limit warning ");
  // The includes met after the limit stand in the list, not found; an
  // include met again at the same place stands in it once, where the
  // thousand readings of ten includes each would give ten thousand.
  EXPECT_TRUE(std::any_of(scan.includes.begin(), scan.includes.end(),
                          [](const Include& include) { return !include.file; }));
  // Only 61 places name a member: eleven in main.pli and ten in each of m1 to m5.
  EXPECT_LT(scan.includes.size(), 100U);
}

// Members that cannot be read each take a file of the scan, however many
// the file names: it takes none past 32,767, so that the index of a call's
// file keeps to its 15 bits. A member it holds already is still read.
TEST_F(ScanFileTest, AFileNamesAtMost32767Members) {
#ifdef _WIN32
  GTEST_SKIP()
      << "32,767 files take minutes to write under wine; the limit is that of every system";
#endif
  // With OK these make 32,767 members, the most allowed; the loop below runs one further, to
  // N32766, which is the one refused.
  constexpr int kUnreadable = 32766;
  std::string text = "%INCLUDE OK;\n";
  for (int i = 0; i <= kUnreadable; ++i) {
    const std::string name = "N" + std::to_string(i);
    // A lone NUL byte makes a member not text. The member past the limit holds a call instead, so
    // that reading it would show in the list of calls.
    Write(name + ".inc", i < kUnreadable ? std::string(1, '\0') : "CALL NOT_READ;\n");
    text += "%INCLUDE " + name + ";\n";
  }
  text += "%INCLUDE OK;\n";
  Write("ok.inc", "CALL FROM_OK;\n");
  const FileScan scan = ScanFile(Write("main.pli", text), settings);
  // The main file and its 32,767 members, so the last index is 32,767.
  EXPECT_EQ(scan.files.size(), 32768U);
  // The second OK is read after the limit was met. It also shows that members that are not text do
  // not use up the thousand readings in place.
  EXPECT_EQ(Calls(scan), (std::vector<std::string>{"1:1:6 FROM_OK", "1:1:6 FROM_OK"}));
  const std::vector<std::string> findings = Findings(scan);
  ASSERT_EQ(findings.size(), kUnreadable + 1U);
  EXPECT_EQ(findings[kUnreadable - 1], "not-text warning 32767:1:1 " + Root() + "/N32765.inc");
  EXPECT_EQ(findings.back(), "include-limit warning 0:32768:10 N32766");
  EXPECT_EQ(scan.findings.back().message,
            "include member N32766 not read: the file has named 32,767 members");
}

TEST_F(ScanFileTest, ACommentOrStringLeftOpenEndsTheScanOfItsFile) {
  const std::string main = Write("main.pli",
                                 "CALL A;\n"
                                 "%INCLUDE OPEN;\n"
                                 "CALL B;\n"
                                 "  /* never closed\n"
                                 "CALL C;\n");
  Write("open.inc", "CALL M;\n  'never closed;\nCALL N;\n");
  const FileScan scan = ScanFile(main, settings);
  // The place is where the string or comment opens. The string left open in the member takes CALL
  // N with it but ends at the member's end, so the main file goes on with CALL B.
  EXPECT_EQ(Findings(scan),
            (std::vector<std::string>{"unterminated warning 1:2:3 " + Root() + "/open.inc",
                                      "unterminated warning 0:4:3 " + main}));
  EXPECT_EQ(Calls(scan), (std::vector<std::string>{"0:1:6 A", "1:1:6 M", "0:3:6 B"}));
}

TEST_F(ScanFileTest, AFileWithANulByteIsNotText) {
  // The length is given because a string made from the literal alone would end at the NUL: 8 + 1 +
  // 8 = 17 bytes.
  const std::string main = Write("main.pli", std::string("CALL A;\n\0CALL B;\n", 17));
  const FileScan scan = ScanFile(main, settings);
  EXPECT_EQ(scan.failure, "not text");
  EXPECT_EQ(Findings(scan), (std::vector<std::string>{"not-text warning 0:1:1 " + main}));
  // The file keeps its entry, since the finding points to index 0. The call before the NUL is not
  // reported either: the file is refused as a whole.
  EXPECT_EQ(scan.files.size(), 1U);
  EXPECT_TRUE(scan.calls.empty());
}

TEST_F(ScanFileTest, AMemberWithANulByteIsSkipped) {
  const std::string main = Write("main.pli", "%INCLUDE BIN;\nCALL A;\n");
  Write("bin.inc", std::string("CALL B;\0", 8));
  const FileScan scan = ScanFile(main, settings);
  // Only a main file that cannot be read makes the scan fail; a member gives a finding and is
  // skipped.
  EXPECT_FALSE(scan.failure);
  EXPECT_EQ(Findings(scan),
            (std::vector<std::string>{"not-text warning 1:1:1 " + Root() + "/bin.inc"}));
  EXPECT_EQ(Calls(scan), (std::vector<std::string>{"0:2:6 A"}));
}

// A finder that keeps the members' texts reads each from disk once; what
// every file reads of them is what it would read from disk.
TEST_F(ScanFileTest, ReadsAKeptMemberAsItsFileWouldBeRead) {
  Write("fixed.inc",
        " CALL FIXED;                                                           00000100\n");
  // LATE starts at column 73, after 11 characters, a comment of 55, a blank, and CALL with its
  // blank. It would be lost under a right margin of 72, so margins must be chosen for each member,
  // kept or not.
  Write("free.inc",
        "CALL FREE; /* past column 72 of a line longer than eighty bytes */ CALL LATE;\n");
  Write("bin.inc", std::string("CALL B;\0", 8));
  Write("open.inc", "CALL OPEN; /* never closed\n");
  // Too long to be kept, so the keeping finder must still have it read whole; the call after the
  // 70,000 blanks shows that it was.
  Write("long.inc", "CALL LONG;\n" + std::string(70000, ' ') + "CALL END_OF_LONG;\n");
  const std::string text =
      "%INCLUDE FIXED; %INCLUDE FREE; %INCLUDE BIN; %INCLUDE OPEN;\n"
      "%INCLUDE LONG; %INCLUDE FREE;\nCALL MAIN_END;\n";
  // Two files with the same text: the second meets members whose texts the keeping finder already
  // holds from the first.
  const std::vector<std::string> mains = {Write("a.pli", text), Write("b.pli", text)};
  IncludeFinder fromDisk(settings.includeDirectories, settings.includeExtensions);
  IncludeFinder keeping(settings.includeDirectories, settings.includeExtensions, true);
  for (const std::string& main : mains) {
    const FileScan expected = ScanFile(main, settings, fromDisk);
    const FileScan scan = ScanFile(main, settings, keeping);
    EXPECT_EQ(Calls(scan), Calls(expected));
    EXPECT_EQ(Findings(scan), Findings(expected));
    // Stops the test if the lists differ, as the loop below uses one index for both.
    ASSERT_EQ(Paths(scan, Root()), Paths(expected, Root()));
    for (std::size_t f = 0; f < scan.files.size(); ++f) {
      EXPECT_EQ(scan.files[f].lines, expected.files[f].lines) << scan.files[f].path;
      EXPECT_EQ(scan.files[f].margins.left, expected.files[f].margins.left) << scan.files[f].path;
      EXPECT_EQ(scan.files[f].margins.right, expected.files[f].margins.right) << scan.files[f].path;
    }
  }
  EXPECT_NE(keeping.KeptText(Root() + "/fixed.inc"), nullptr);
  EXPECT_EQ(keeping.KeptText(Root() + "/long.inc"), nullptr) << "longer than a kept text";
  EXPECT_EQ(fromDisk.KeptText(Root() + "/fixed.inc"), nullptr) << "a finder that keeps none";
}

TEST_F(ScanFileTest, AFileThatCannotBeOpenedTellsTheSystemsReason) {
  const FileScan scan = ScanFile(Root() + "/missing.pli", settings);
  ASSERT_TRUE(scan.failure);
  // The text of the reason differs between systems, so it is only checked to be there.
  EXPECT_FALSE(scan.failure->empty());
  // Unlike a file that is not text, one that cannot be opened leaves no entry.
  EXPECT_TRUE(scan.files.empty());
}

TEST_F(ScanFileTest, ReadsATextAsItsFileWouldBeRead) {
  const std::string text =
      "*PROCESS MARGINS(2,72);\n"
      " MAIN: PROC OPTIONS(MAIN);\n"
      "   CALL SUB;\n"
      "   %INCLUDE PART;\n"
      " SUB: PROC;\n"
      " ALT: ENTRY;\n"
      " END SUB;\n"
      " END MAIN;\n";
  IncludeFinder finder(settings.includeDirectories, settings.includeExtensions);
  // No file need exist at this path: it is shown in the scan and gives the directory for the
  // members, so PART is merely not found.
  const FileScan scan = ScanText("mem/MAIN.pli", text, settings, finder);
  ASSERT_EQ(scan.files.size(), 1u);
  EXPECT_EQ(scan.files[0].path, "mem/MAIN.pli");
  EXPECT_EQ(scan.files[0].lines, 8u);
  // Taken from the *PROCESS statement on the first line.
  EXPECT_EQ(scan.files[0].margins.left, 2u);
  ASSERT_EQ(scan.includes.size(), 1u);
  EXPECT_EQ(scan.includes[0].member, "PART");
  EXPECT_FALSE(scan.includes[0].file);
  EXPECT_EQ(Findings(scan), (std::vector<std::string>{"include-not-found note 0:4:13 PART"}));
  EXPECT_FALSE(scan.failure);

  std::vector<FileScan> scans;
  scans.push_back(scan);
  const Graph graph = ResolveGraph(std::move(scans));
  // MAIN and SUB; the ENTRY statement for ALT makes no procedure of its own.
  ASSERT_EQ(graph.procedures.size(), 2u);
  EXPECT_EQ(graph.procedures[1].name, "SUB");
  EXPECT_EQ(graph.procedures[1].endLine, 7u);
  ASSERT_EQ(graph.calls.size(), 1u);
  EXPECT_EQ(graph.calls[0].resolution, Resolution::kInternal);
  EXPECT_EQ(graph.calls[0].target, 1u);
  EXPECT_EQ(graph.calls[0].at, (Location{0, 3, 9}));
}

// The text, not the file of its path on disk, is read; its members come
// from disk, found from the file's directory.
TEST_F(ScanFileTest, ReadsATextWithItsMembersFromDiskAndItsFindings) {
  const std::string main = Write("main.pli", "CALL ONDISK;\n");
  Write("defs.inc", "CALL INMEMBER;\n");
  IncludeFinder finder(settings.includeDirectories, settings.includeExtensions);
  const FileScan scan =
      ScanText(main, "CALL A;\n%INCLUDE DEFS;\n  /* open\nCALL B;\n", settings, finder);
  EXPECT_EQ(Paths(scan, Root()), (std::vector<std::string>{"main.pli", "defs.inc"}));
  EXPECT_EQ(Calls(scan), (std::vector<std::string>{"0:1:6 A", "1:1:6 INMEMBER"}));
  EXPECT_EQ(Findings(scan), (std::vector<std::string>{"unterminated warning 0:3:3 " + main}));
}

TEST_F(ScanFileTest, ReadsNothingOfATextThatHoldsANul) {
  IncludeFinder finder(settings.includeDirectories, settings.includeExtensions);
  const FileScan scan =
      ScanText("x.pli", std::string(" A: PROC;\0 END A;\n", 18), settings, finder);
  EXPECT_EQ(scan.failure, "not text");
  EXPECT_EQ(Findings(scan), (std::vector<std::string>{"not-text warning 0:1:1 x.pli"}));
  EXPECT_TRUE(scan.blocks.empty());
  EXPECT_TRUE(scan.calls.empty());
}

/// A line of fixed format: the text from column 2, the sequence number in
/// columns 73 to 80.
std::string FixedLine(const std::string& text, const std::string& number) {
  std::string line = " " + text;
  // Pads to column 72 so that the number starts at 73; a text of more than 71 characters would
  // lose its end here.
  line.resize(72, ' ');
  return line + number + "\n";
}

TEST_F(ScanFileTest, FixedFormatLeavesTheSequenceNumbersOut) {
  // The name ends in column 72, right before the sequence number.
  const std::string call = "  call " + std::string(64, 'n');
  const std::string main =
      Write("fixed.pli", FixedLine("p: proc;", "00010000") + FixedLine(call, "00020000") +
                             FixedLine(";", "00030000") + FixedLine("end p;", "00040000"));
  const FileScan scan = ScanFile(main, settings);
  // Nothing in the source states the margins: they are chosen from the look of the lines.
  EXPECT_EQ(scan.files[0].margins.left, 2U);
  EXPECT_EQ(scan.files[0].margins.right, 72U);
  // FixedLine's blank and the seven characters before the name put it at column 9, and 64 letters
  // take it to column 72. Read without the right margin, the name would run on into 00020000.
  // Names are given in upper case.
  EXPECT_EQ(Calls(scan), (std::vector<std::string>{"0:2:9 " + std::string(64, 'N')}));
  ASSERT_EQ(scan.blocks.size(), 1U);
  EXPECT_EQ(scan.blocks.begin()->endLine, 4U);
}

}  // namespace
}  // namespace karvo::scan
