#pragma once

// What the unit tests of karvo-view share: reports to render and command
// lines to parse.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "view/call_model.h"
#include "view/format_writer.h"
#include "view/report.h"

namespace karvo::view {

/// The worked example: PAYMAIN calls PAYCALC once (line 12) and PRTLINE
/// twice (first on line 30), PAYSUB calls PRTLINE ten times or more (first
/// on line 8); without TAG rows when asked.
inline Report PayrollReport(bool tagRows = true) {
  Report report;
  report.name = "PAY.XRF";
  report.date = {2026, 12, 22};
  report.columnCount = 2;
  report.columns = {{"PAYCALC", Shown::kWhole}, {"PRTLINE", Shown::kWhole}};
  report.sources = {{"PAYMAIN", "PAYMAIN.PL1", Shown::kWhole, {{1, 12}, {2, 30}}},
                    {"PAYSUB", "PAYSUB.PL1", Shown::kWhole, {{0, {}}, {kTenOrMore, 8}}}};
  report.tagRows = tagRows;
  if (!tagRows) {
    for (Source& source : report.sources) {
      source.fileName.clear();
      source.fileNameShown = Shown::kMissing;
      for (Cell& cell : source.cells) cell.firstLine.reset();
    }
  }
  return report;
}

/// A report with what a cut leaves: a name whose end is missing, a column
/// without a name, a call whose line is past the cut; and names that need
/// escaping in every format.
inline Report CutReport() {
  Report report;
  report.name = "CUT&<\"'.XRF";
  report.date = {2026, 12, 22};
  report.columnCount = 3;
  report.columns = {{"A\"B\\N<&>", Shown::kWhole}, {"PRT", Shown::kStart}, {"", Shown::kMissing}};
  report.sources = {{"X'<Y", "X'<Y.PL1", Shown::kWhole, {{3, 7}, {1, 9}, {1, {}}}}};
  report.tagRows = true;
  report.headerCut = true;
  report.tagRowsCut = true;
  return report;
}

/// A model with procedures, as karvo-scan makes one: MAIN.pli's MAIN calls
/// SUB (set) and its internal LOOP, which calls PRTLINE (external), as its
/// code outside every procedure does; SUB.pli's SUB calls PRTLINE, PGM.V
/// (dynamic) and SUBB, which calls MAIN back: MAIN, SUB and SUBB lie on a
/// cycle. A line's text holds what must not end the page's script.
inline CallModel ProcedureModel() {
  CallModel model;
  model.title = "src & more";
  model.namesInAll = 6;
  model.proceduresKnown = true;
  model.columns = {{"SUB", Shown::kWhole, Resolution::kSet, 2},
                   {"LOOP", Shown::kWhole, Resolution::kInternal, {}},
                   {"PRTLINE", Shown::kWhole, Resolution::kExternal, {}},
                   {"PGM.V", Shown::kWhole, Resolution::kDynamic, {}},
                   {"SUBB", Shown::kWhole, Resolution::kSet, 3},
                   {"MAIN", Shown::kWhole, Resolution::kSet, 0}};
  model.procedures = {{"MAIN", 0, 1, 2, {}, {}},
                      {"LOOP", 0, 5, 2, 0, {}},
                      {"SUB", 1, 1, 1, {}, {}},
                      {"SUBB", 1, 9, 1, {}, {}}};
  model.lineTexts = {"   CALL SUB(X); /* </script><!-- */", "   CALL LOOP;",
                     "      CALL PRTLINE(Y);", "CALL PRTLINE;"};
  model.files = {{"src/MAIN.pli",
                  "src/MAIN.pli",
                  Shown::kWhole,
                  {{0, 1, false, {{0, 3, 9, 0, 0}}},
                   {1, 1, false, {{0, 4, 9, 0, 1}}},
                   {2, 2, false, {{0, 6, 12, 1, 2}, {0, 12, 6, {}, 3}}}}},
                 {"src/SUB.pli",
                  "src/SUB.pli",
                  Shown::kWhole,
                  {{2, 1, false, {{1, 2, 5, 2, {}}}},
                   {3, 1, false, {{1, 3, 5, 2, {}}}},
                   {4, 1, false, {{1, 4, 5, 2, {}}}},
                   {5, 1, false, {{1, 10, 5, 3, {}}}}}}};
  model.edges = {{{}, 0, {}, 2, 1}, {0, 0, 2, 0, 1},  {0, 0, 1, 1, 1},  {1, 0, {}, 2, 1},
                 {2, 1, 3, 4, 1},   {2, 1, {}, 2, 1}, {2, 1, {}, 3, 1}, {3, 1, 0, 5, 1}};
  MarkCycles(model);
  return model;
}

/// What the writer writes of the report or the model; a refusal fails the test.
template <typename Input>
std::string Rendered(const FormatWriter& writer, const Input& report) {
  std::ostringstream out;
  const auto problem = writer.Write(report, out);
  EXPECT_FALSE(problem) << problem->message;
  return out.str();
}

/// A command line as main gets it, from words that it owns: getopt_long
/// reorders the words it is given, so each parse gets its own.
class CommandLine {
 public:
  explicit CommandLine(std::vector<std::string> words) : words_(std::move(words)) {
    words_.insert(words_.begin(), "karvo-view");
    argv_.reserve(words_.size() + 1);
    for (std::string& word : words_) argv_.push_back(word.data());
    argv_.push_back(nullptr);
  }
  int Argc() const { return static_cast<int>(words_.size()); }
  char** Argv() { return argv_.data(); }

 private:
  std::vector<std::string> words_;
  std::vector<char*> argv_;
};

}  // namespace karvo::view
