/*
 * Checks the report bytes, the outcome flags and the fate of an earlier report against a fake
 * system that keeps files and console in memory. The fixture fills the run tables by hand, so no
 * source text is scanned; Write then ranks the names and calls the writer. Because one fixture
 * serves the whole case loop of a test, each pass clears the tables and resets the parts of the
 * fake it depends on.
 */
#include "report/report_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fake_system.h"
#include "xref/name_ranking.h"

namespace karvo {
namespace {

// An external call entry to be put into the tables; line is the first line of the source that
// makes the call.
struct Call {
  const char* name;
  std::uint32_t count;
  std::uint32_t line;
};

class ReportWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearRunTables(*tables);
    system.today = Text<6>("270315");
  }

  // Adds a source whose calls fill consecutive entries, from firstCall to lastCall. Entries are
  // numbered from 1, which leaves 0 free to mean that firstCall is not set yet. For the two
  // sources below, CALC gets entry 1 and MAIN entries 2 to 3.
  void AddSource(const char* stem, const char* full, const std::vector<Call>& calls) {
    SourceEntry& source = tables->Source(++tables->sourceCount);
    source.stemName.Assign(stem);
    source.fullName.Assign(full);
    for (const Call& call : calls) {
      ExternalCall& entry = tables->Call(++tables->externalEntryCount);
      entry.extName.Assign(call.name);
      entry.callCount = call.count;
      entry.firstLine = call.line;
      if (source.firstCall == 0) source.firstCall = tables->externalEntryCount;
      source.lastCall = tables->externalEntryCount;
    }
  }

  // Two sources calling three names; the rows are in the order of the table.
  void AddTwoSources() {
    AddSource("CALC", "CALC.PL1", {{"ABEND", 1, 7}});
    AddSource("MAIN", "MAIN.PL1", {{"PRINT", 11, 40}, {"CALC", 1, 2}});
  }

  ReportOutcome Write(bool tagJump, bool nameCut = false) {
    // The ranking has to come after the sources are added and before the request is used: the
    // writer takes its name count and column header from the resolution.
    RankExternalNames(*tables, *resolution);
    const ReportRequest request{name, nameCut, tagJump, *tables, *resolution};
    return WriteReport(request, *record, system);
  }

  // The request holds a reference to this name, so it has to outlive the call.
  const Text<32> name{"MAIN.XRF"};
  std::unique_ptr<RunTables> tables = std::make_unique<RunTables>();
  std::unique_ptr<Resolution> resolution = std::make_unique<Resolution>();
  std::unique_ptr<ReportRecord> record = std::make_unique<ReportRecord>();
  FakeSystem system;
};

TEST_F(ReportWriter, WritesEachLineWithoutTrailingBlanksAndCrLf) {
  // The columns are in name order, not in the order of the calls. The 11 calls of PRINT do not fit
  // the one-character cell and show as "*". CALC does not call PRINT, so its last cell is blank
  // and trimmed away, leaving the comma at the end.
  const std::string lines =
      "MAIN.XRF,20270315,002,003\r\n"
      ",ABEND,CALC,PRINT\r\n"
      "CALC    ,1, ,\r\n"
      "MAIN    , ,1,*\r\n";
  const std::string tagRows =
      "CALC.PL1       ,00007,     ,\r\n"
      "MAIN.PL1       ,     ,00002,00040\r\n";
  struct Case {
    bool tagJump;
    std::string bytes;
  };
  const Case cases[] = {{false, lines}, {true, lines + tagRows}};
  for (const Case& c : cases) {
    // The earlier content shows that the commit replaces the file instead of appending to it.
    system.files = {{"MAIN.XRF", "earlier report"}};
    ClearRunTables(*tables);
    AddTwoSources();
    const ReportOutcome outcome = Write(c.tagJump);
    EXPECT_TRUE(outcome.written) << "tagJump " << c.tagJump;
    EXPECT_FALSE(outcome.errorSeen) << "tagJump " << c.tagJump;
    EXPECT_EQ(system.files["MAIN.XRF"], c.bytes) << "tagJump " << c.tagJump;
    EXPECT_EQ(system.files.size(), 1u) << "tagJump " << c.tagJump;
    EXPECT_FALSE(system.temporaryReportOpen) << "tagJump " << c.tagJump;
    EXPECT_EQ(system.console, "") << "tagJump " << c.tagJump;
  }
}

// n in at least `width` digits, with leading zeros.
std::string Digits(int n, std::size_t width) {
  // The min keeps the subtraction from wrapping below zero when n has more digits than width.
  const std::string digits = std::to_string(n);
  return std::string(width - std::min(width, digits.size()), '0') + digits;
}

TEST_F(ReportWriter, MoreNamesThanColumnsAreShownAsAnErrorAndCut) {
  struct Case {
    int names;
    const char* summary;
    const char* console;
  };
  // 500 names are the last count that fits. The summary shows the last three digits of the count,
  // so 1234 appears as 234.
  const Case cases[] = {
      {500, "MAIN.XRF,20270315,001,500", ""},
      {501, "MAIN.XRF,20270315,001,501", ">>>>> Matrix Column Overflow\n"},
      {1234, "MAIN.XRF,20270315,001,234", ">>>>> Matrix Column Overflow\n"},
  };
  for (const Case& c : cases) {
    system.console.clear();
    ClearRunTables(*tables);
    std::vector<std::string> names;
    std::vector<Call> calls;
    std::string header;
    // All names are stored before the first c_str() is taken, since a growing vector would move
    // the strings and leave the calls with dangling pointers.
    for (int n = 1; n <= c.names; ++n) names.push_back("N" + Digits(n, 4));
    for (int n = 1; n <= c.names; ++n) {
      calls.push_back({names[n - 1].c_str(), 1, static_cast<std::uint32_t>(n)});
      header += "," + names[n - 1];
    }
    AddSource("WIDE", "WIDE.PL1", calls);
    const ReportOutcome outcome = Write(true);
    EXPECT_TRUE(outcome.written) << "names " << c.names;
    EXPECT_EQ(outcome.errorSeen, c.names > 500) << "names " << c.names;
    EXPECT_EQ(system.console, c.console) << "names " << c.names;

    std::string matrix = "WIDE    ";
    std::string tag = "WIDE.PL1       ";
    for (int n = 1; n <= 500; ++n) {
      matrix += ",1";
      tag += "," + Digits(n, 5);
    }
    // The header needs 6 characters for each name, 3000 for 500 of them, and is expected only up
    // to the record width, as is the TAG row. The matrix row takes 8 + 500 * 2 = 1008 characters
    // and is expected whole.
    const std::string expected = std::string(c.summary) + "\r\n" +
                                 header.substr(0, kReportRecordWidth) + "\r\n" + matrix + "\r\n" +
                                 tag.substr(0, kReportRecordWidth) + "\r\n";
    EXPECT_EQ(system.files["MAIN.XRF"], expected) << "names " << c.names;
  }
}

TEST_F(ReportWriter, FailedReportLeavesTheEarlierOneInPlace) {
  struct Case {
    const char* label;
    bool createFails;
    // The number of writes that succeed before one fails; npos lets them all pass. With 3, both
    // writes of the first line and the text of the second pass, and the second line's CR LF fails.
    std::size_t writesBeforeFailure;
    bool commitFails;
    bool nameCut;
  };
  // The report of the two sources takes 12 writes: 6 lines and their line ends.
  const Case cases[] = {
      {"create fails", true, std::string::npos, false, false},
      {"first write fails", false, 0, false, false},
      {"write fails midway", false, 3, false, false},
      {"last line end fails", false, 11, false, false},
      {"commit fails", false, std::string::npos, true, false},
      {"name was cut", false, std::string::npos, false, true},
  };
  for (const Case& c : cases) {
    system.files = {{"MAIN.XRF", "earlier report\r\n"}};
    system.createFails = c.createFails;
    system.writesBeforeFailure = c.writesBeforeFailure;
    system.commitFails = c.commitFails;
    system.reportsCreated = 0;
    ClearRunTables(*tables);
    AddTwoSources();
    const ReportOutcome outcome = Write(true, c.nameCut);
    EXPECT_FALSE(outcome.written) << "case: " << c.label;
    EXPECT_EQ(system.files,
              (std::map<std::string, std::string>{{"MAIN.XRF", "earlier report\r\n"}}))
        << "case: " << c.label;
    EXPECT_FALSE(system.temporaryReportOpen) << "case: " << c.label;
    // A cut name must be turned away before the create is tried, while a create that fails still
    // counts as one attempt.
    EXPECT_EQ(system.reportsCreated, c.nameCut ? 0 : 1) << "case: " << c.label;
  }
}

}  // namespace
}  // namespace karvo
