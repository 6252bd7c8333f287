#include "view/report_reader.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace karvo::view {
namespace {

constexpr std::size_t kRecordWidth = 2300;
constexpr std::size_t kMostSources = 10;
constexpr std::size_t kRowCapacity = 500;
constexpr std::size_t kStemWidth = 8;
constexpr std::size_t kNameWidth = 8;
constexpr std::size_t kFileNameWidth = 15;
constexpr std::size_t kTagDigits = 5;
constexpr std::size_t kTagCellWidth = 1 + kTagDigits;
constexpr std::size_t kLongestReportName = 32;
constexpr std::string_view kReportExtension = ".XRF";
// ",20yymmdd,SSS,CCC" behind the report's name.
constexpr std::size_t kSummaryTail = 17;
constexpr const char* kNotASummaryLine = "not a KARVO summary line (NAME.XRF,20yymmdd,SSS,CCC)";

Problem At(std::size_t line, std::string message) { return Problem{std::move(message), line}; }

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// "1 column", "2 columns".
std::string Counted(std::size_t number, const char* thing) {
  return std::to_string(number) + " " + thing + (number == 1 ? "" : "s");
}

std::string_view TrimmedRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool AllOf(std::string_view text, bool (*test)(char)) {
  return std::all_of(text.begin(), text.end(), test);
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' '; }
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

int Number(std::string_view digits) {
  int number = 0;
  for (const char digit : digits) number = number * 10 + (digit - '0');
  return number;
}

bool IsDayOfCalendar(const Date& date) {
  constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (date.month < 1 || date.month > 12 || date.day < 1) return false;
  const bool leap = date.year % 4 == 0 && (date.year % 100 != 0 || date.year % 400 == 0);
  const int days = kDaysInMonth[date.month - 1] + (date.month == 2 && leap ? 1 : 0);
  return date.day <= days;
}

// The lines without their line ends, each checked to be a line of text that
// fits the report's record, up to the first that is not: lines then holds
// those before it, and its fault is returned.
std::optional<Problem> SplitLines(std::string_view bytes, std::vector<std::string_view>& lines) {
  if (bytes.empty()) return At(1, "the file is empty");
  for (std::size_t start = 0, number = 1; start < bytes.size(); ++number) {
    const std::size_t end = bytes.find('\n', start);
    std::string_view line = bytes.substr(start, end == std::string_view::npos ? end : end - start);
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    const auto control = std::find_if(line.begin(), line.end(), IsControl);
    if (control != line.end()) {
      char text[64];
      std::snprintf(text, sizeof text, "a control character (byte 0x%02X): not a text file",
                    static_cast<unsigned>(static_cast<unsigned char>(*control)));
      return At(number, text);
    }
    if (line.size() > kRecordWidth) return At(number, "the line is longer than 2300 characters");
    // A file cut short would otherwise read as a row whose last cells are blank.
    if (end == std::string_view::npos) {
      return At(number, "the line has no line end: the file is cut short");
    }
    lines.push_back(line);
    start = end + 1;
  }
  return std::nullopt;
}

// The report's name may hold commas (a directory's name can), so the line is
// read from its end.
std::optional<Problem> ReadSummary(std::string_view line, Report& report, std::size_t& sources) {
  if (line.size() <= kSummaryTail || line.size() > kLongestReportName + kSummaryTail) {
    return At(1, kNotASummaryLine);
  }
  const std::string_view name = line.substr(0, line.size() - kSummaryTail);
  const std::string_view tail = line.substr(name.size());
  const bool isSummary = name.size() > kReportExtension.size() &&
                         name.substr(name.size() - kReportExtension.size()) == kReportExtension &&
                         tail.substr(0, 3) == ",20" && AllOf(tail.substr(3, 6), IsDigit) &&
                         tail[9] == ',' && AllOf(tail.substr(10, 3), IsDigit) && tail[13] == ',' &&
                         AllOf(tail.substr(14, 3), IsDigit);
  if (!isSummary) return At(1, kNotASummaryLine);
  report.name = name;
  report.date = {2000 + Number(tail.substr(3, 2)), Number(tail.substr(5, 2)),
                 Number(tail.substr(7, 2))};
  if (!IsDayOfCalendar(report.date)) {
    return At(1, "the date " + std::string(tail.substr(1, 8)) + " is not a day of the calendar");
  }
  sources = static_cast<std::size_t>(Number(tail.substr(10, 3)));
  if (sources > kMostSources) {
    return At(1, "the summary line gives " + std::to_string(sources) +
                     " sources; a report holds at most 10");
  }
  report.columnCount = Number(tail.substr(14, 3));
  return std::nullopt;
}

struct Header {
  std::vector<std::string_view> names;
  /// The line fills the record: it may have been cut.
  bool full = false;
};

std::optional<Problem> ReadHeader(std::string_view line, Header& header) {
  header.full = line.size() == kRecordWidth;
  if (line.empty()) return std::nullopt;
  if (line[0] != ',') return At(2, "the column header does not begin with ','");
  for (std::size_t start = 1;;) {
    const std::size_t comma = line.find(',', start);
    header.names.push_back(line.substr(start, comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  for (std::size_t c = 0; c < header.names.size(); ++c) {
    const std::string_view name = header.names[c];
    const std::string column = "column " + std::to_string(c + 1);
    if (name.size() > kNameWidth) {
      return At(2, "the name of " + column + ", " + Quoted(name) + ", is longer than 8 characters");
    }
    const bool cutBeforeIt = header.full && c + 1 == header.names.size();
    if (name.empty() && !cutBeforeIt) return At(2, column + " has no name");
  }
  return std::nullopt;
}

std::size_t MatrixCells(std::string_view line) {
  return line.size() <= kStemWidth ? 0 : (line.size() - kStemWidth + 1) / 2;
}

// Gives the report its columns: as many as the rows hold, each with what the
// header gives of its name.
std::optional<Problem> PlaceColumns(const Header& header, std::size_t firstRowCells,
                                    Report& report) {
  const auto count = static_cast<std::size_t>(report.columnCount);
  const std::vector<std::string_view>& names = header.names;
  // The three digits hold the count modulo 1000: a cut header naming more
  // columns, or rows of 500 cells under a smaller count, come from a run of
  // 1000 called names or more.
  const bool wrapped = header.full && (names.size() > count ||
                                       (count < kRowCapacity && firstRowCells == kRowCapacity));
  if (!header.full && names.size() != count) {
    return At(2, "the column header names " + Counted(names.size(), "column") +
                     ", the summary line gives " + std::to_string(count));
  }
  const std::size_t shown = wrapped ? kRowCapacity : std::min(count, kRowCapacity);
  const bool lastMayGoOn = header.full && !names.empty() && names.back().size() < kNameWidth;
  report.columnsCut = wrapped || count > kRowCapacity;
  report.headerCut = header.full && (wrapped || names.size() < count || lastMayGoOn);
  report.columns.resize(shown);
  for (std::size_t c = 0; c < shown && c < names.size(); ++c) {
    Column& column = report.columns[c];
    column.name = names[c];
    if (column.name.empty()) {
      column.shown = Shown::kMissing;
    } else if (lastMayGoOn && c + 1 == names.size()) {
      column.shown = Shown::kStart;
    }
  }
  for (std::size_t c = names.size(); c < shown; ++c) report.columns[c].shown = Shown::kMissing;
  return std::nullopt;
}

std::string CellCountProblem(const std::string& row, std::size_t cells, const Report& report) {
  const std::string message = row + " has " + Counted(cells, "cell") + "; ";
  if (report.columnsCut) return message + "rows hold 500 of the report's columns";
  return message + "the summary line gives " + Counted(report.columnCount, "column");
}

// The count of a matrix cell's mark, or -1 for a character that is no mark.
int MarkCount(char mark) {
  if (mark == ' ') return 0;
  if (mark == '*') return kTenOrMore;
  if (mark >= '1' && mark <= '9') return mark - '0';
  return -1;
}

std::optional<Problem> ReadMatrixRow(std::string_view line, std::size_t number,
                                     const std::string& row, const Report& report, Source& source) {
  const std::size_t cells = MatrixCells(line);
  if (cells != report.columns.size()) return At(number, CellCountProblem(row, cells, report));
  source.stem = TrimmedRight(line.substr(0, kStemWidth));
  source.cells.resize(cells);
  for (std::size_t c = 0; c < cells; ++c) {
    const std::size_t at = kStemWidth + 2 * c;
    const std::string cell = row + ": cell " + std::to_string(c + 1);
    if (line[at] != ',') return At(number, cell + " does not begin with ','");
    const char mark = at + 1 < line.size() ? line[at + 1] : ' ';
    source.cells[c].count = MarkCount(mark);
    if (source.cells[c].count < 0) {
      return At(number, cell + " holds " + Quoted({&mark, 1}) + "; a cell is blank, 1 to 9 or *");
    }
  }
  return std::nullopt;
}

// The row's label, up to its first `.` or blank and at most 8 characters.
std::string_view StemOf(std::string_view fileName) {
  return fileName.substr(0, std::min(fileName.find_first_of(". "), kStemWidth));
}

// The cells a TAG row shows: one per column, up to the cut at 2300
// characters, which falls inside cell 381.
std::size_t TagCellsShown(std::size_t columns) {
  constexpr std::size_t kCellsBeforeCut = (kRecordWidth - kFileNameWidth) / kTagCellWidth;
  return std::min(columns, kCellsBeforeCut + 1);
}

std::optional<Problem> ReadTagCells(std::string_view line, std::size_t number,
                                    const std::string& row, Source& source) {
  for (std::size_t c = 0; c < source.cells.size(); ++c) {
    const std::size_t at = kFileNameWidth + kTagCellWidth * c;
    if (at >= line.size()) break;  // cut off: the lines are not in the report
    const std::string cell = row + ": cell " + std::to_string(c + 1);
    if (line[at] != ',') return At(number, cell + " does not begin with ','");
    // Five digits or five blanks; none when the blanks were left off the
    // line's end, and fewer digits when the line was cut inside the cell.
    const std::string_view digits = line.substr(at + 1, kTagDigits);
    const bool whole = digits.size() == kTagDigits;
    const bool cutInside = !whole && at + 1 + digits.size() == kRecordWidth;
    const bool blank = digits.empty() || (whole && AllOf(digits, IsBlank));
    const bool lineNumber = !digits.empty() && (whole || cutInside) && AllOf(digits, IsDigit);
    if (!blank && !lineNumber) {
      return At(number, cell + " holds " + Quoted(digits) + "; a cell is five digits or blanks");
    }
    const bool called = source.cells[c].count > 0;
    if (blank && called) return At(number, cell + " is blank, but its matrix row counts calls");
    if (!blank && !called) {
      return At(number, cell + " gives a line, but its matrix row counts no call");
    }
    if (whole && lineNumber) {
      source.cells[c].firstLine = static_cast<std::uint32_t>(Number(digits));
    }
  }
  return std::nullopt;
}

std::optional<Problem> ReadTagRow(std::string_view line, std::size_t number, const std::string& row,
                                  Report& report, Source& source) {
  const std::size_t columns = report.columns.size();
  const std::size_t cells = line.size() <= kFileNameWidth
                                ? 0
                                : (line.size() - kFileNameWidth + kTagDigits) / kTagCellWidth;
  if (cells != TagCellsShown(columns)) return At(number, CellCountProblem(row, cells, report));
  report.tagRowsCut = kFileNameWidth + kTagCellWidth * columns > kRecordWidth;
  source.fileName = TrimmedRight(line.substr(0, kFileNameWidth));
  source.fileNameShown = source.fileName.size() == kFileNameWidth ? Shown::kStart : Shown::kWhole;
  if (StemOf(source.fileName) != source.stem) {
    return At(number, row + " is for " + Quoted(source.fileName) + ", its matrix row for " +
                          Quoted(source.stem));
  }
  return ReadTagCells(line, number, row, source);
}

std::optional<Problem> ReadLines(const std::vector<std::string_view>& lines, Report& report) {
  std::size_t sources = 0;
  if (auto problem = ReadSummary(lines[0], report, sources)) return problem;
  if (lines.size() < 2) return At(2, "the report ends before its column header");
  Header header;
  if (auto problem = ReadHeader(lines[1], header)) return problem;
  const std::size_t firstRowCells = sources > 0 && lines.size() > 2 ? MatrixCells(lines[2]) : 0;
  if (auto problem = PlaceColumns(header, firstRowCells, report)) return problem;

  const auto rowName = [sources](const char* rows, std::size_t k) {
    return std::string(rows) + " " + std::to_string(k + 1) + " of " + std::to_string(sources);
  };
  const auto ended = [](std::size_t number, const std::string& row) {
    return At(number, "the report ends before " + row);
  };
  report.sources.resize(sources);
  for (std::size_t k = 0; k < sources; ++k) {
    const std::size_t number = 3 + k;
    const std::string row = rowName("matrix row", k);
    if (number > lines.size()) return ended(number, row);
    if (auto problem = ReadMatrixRow(lines[number - 1], number, row, report, report.sources[k])) {
      return problem;
    }
  }
  report.tagRows = sources > 0 && lines.size() > 2 + sources;
  for (std::size_t k = 0; report.tagRows && k < sources; ++k) {
    const std::size_t number = 3 + sources + k;
    const std::string row = rowName("TAG row", k);
    if (number > lines.size()) return ended(number, row);
    if (auto problem = ReadTagRow(lines[number - 1], number, row, report, report.sources[k])) {
      return problem;
    }
  }
  const std::size_t end = 2 + (report.tagRows ? 2 : 1) * sources;
  if (lines.size() > end) {
    return At(end + 1, "a line after the report's last row (the summary line gives " +
                           Counted(sources, "source") + ")");
  }
  return std::nullopt;
}

}  // namespace

ReadResult ReadReport(std::string_view bytes) {
  ReadResult result;
  std::vector<std::string_view> lines;
  const std::optional<Problem> split = SplitLines(bytes, lines);
  // The lines before a faulty one are read as well, so that the fault told is
  // that of the earliest line: a source given instead of a report is told by
  // its first line, which is no summary line, not by its last, which may lack
  // a line end.
  if (!lines.empty()) result.problem = ReadLines(lines, result.report);
  if (split && (!result.problem || result.problem->line >= split->line)) result.problem = split;
  return result;
}

}  // namespace karvo::view
