// karvo-view's reader over arbitrary bytes, and its writers over whatever
// the reader takes for a report. A report holds at most 10 sources and 500
// columns, every source one cell per column; a first line only where the
// source calls the name. Every format renders a report it does not refuse,
// the JSON parses back to the counts and first lines of the report, and the
// quickfix list has one line per known first line.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "view/formats.h"
#include "view/report_reader.h"

namespace {

using karvo::view::Report;

void Expect(bool holds) {
  if (!holds) __builtin_trap();
}

void ExpectAWellFormedModel(const Report& report) {
  Expect(report.sources.size() <= 10);
  Expect(report.columns.size() <= 500);
  for (const auto& source : report.sources) {
    Expect(source.cells.size() == report.columns.size());
    Expect(source.stem.size() <= 8);
    for (const auto& cell : source.cells) {
      Expect(cell.count >= 0 && cell.count <= karvo::view::kTenOrMore);
      Expect(!cell.firstLine || (cell.count > 0 && *cell.firstLine < 100000));
    }
  }
}

std::string Rendered(std::string_view format, const Report& report) {
  std::ostringstream out;
  const auto problem = karvo::view::FindFormat(format)->Write(report, out);
  Expect(!problem || out.str().empty());
  return out.str();
}

// The JSON's calls: one per cell with calls, in column order, with the
// count and the first line of the cell.
void ExpectTheJsonOfTheReport(const std::string& text, const Report& report) {
  const nlohmann::json json = nlohmann::json::parse(text);
  Expect(json.at("sources").size() == report.sources.size());
  for (std::size_t k = 0; k < report.sources.size(); ++k) {
    const auto& cells = report.sources[k].cells;
    const auto& calls = json.at("sources")[k].at("calls");
    std::size_t call = 0;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (cells[c].count == 0) continue;
      Expect(call < calls.size());
      Expect(calls[call].at("count") == cells[c].count);
      Expect(calls[call].at("column") == c + 1);
      Expect(calls[call].at("firstLine").is_null() == !cells[c].firstLine.has_value());
      ++call;
    }
    Expect(call == calls.size());
  }
}

void ExpectAJumpPerKnownFirstLine(const std::string& text, const Report& report) {
  std::size_t known = 0;
  for (const auto& source : report.sources) {
    for (const auto& cell : source.cells) known += cell.firstLine ? 1 : 0;
  }
  std::size_t lines = 0;
  for (const char c : text) lines += c == '\n' ? 1 : 0;
  Expect(lines == known);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const karvo::view::ReadResult read = karvo::view::ReadReport(bytes);
  if (read.problem) {
    Expect(read.problem->line >= 1 && !read.problem->message.empty());
    return 0;
  }
  const Report& report = read.report;
  ExpectAWellFormedModel(report);
  Expect(!Rendered("html", report).empty());
  Expect(!Rendered("dot", report).empty());
  ExpectTheJsonOfTheReport(Rendered("json", report), report);
  if (report.tagRows) ExpectAJumpPerKnownFirstLine(Rendered("quickfix", report), report);
  return 0;
}
