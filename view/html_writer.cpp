#include "view/html_writer.h"

#include <string>

#include "view/utf8.h"

namespace karvo::view {
namespace {

// Everything the page needs is inside it: no script, style sheet or font
// comes from elsewhere.
constexpr const char* kStyle = R"(<style>
body { font: 14px/1.4 system-ui, sans-serif; margin: 1em; color: #222; }
h1 { font-size: 1.25em; margin: 0 0 .25em; }
p { margin: .25em 0; }
.legend span { display: inline-block; min-width: 2.2em; text-align: center; }
.matrix { overflow: auto; max-height: calc(100vh - 9em); width: fit-content; max-width: 100%;
  border: 1px solid #bbb; margin-top: .5em; }
table { border-collapse: separate; border-spacing: 0; font-size: 13px; }
th, td { border: solid #ddd; border-width: 0 1px 1px 0; padding: 2px 4px; text-align: center; }
th { background: #f2f2f2; font-weight: normal; }
thead th { position: sticky; top: 0; z-index: 2; vertical-align: bottom; cursor: pointer; }
tbody th, tfoot th { position: sticky; left: 0; z-index: 1; text-align: left; white-space: nowrap;
  cursor: pointer; }
tfoot th, tfoot td { position: sticky; bottom: 0; background: #f2f2f2; }
thead th:first-child, tfoot th { z-index: 3; }
thead th:first-child { left: 0; }
thead th.name span { writing-mode: vertical-rl; transform: rotate(180deg); white-space: nowrap; }
th.shared { font-weight: bold; }
.total { font-weight: bold; }
[aria-sort] { background: #dde8f4; }
)";

constexpr const char* kScript = R"(<script>
(function () {
  'use strict';
  var table = document.getElementById('matrix');
  var body = table.tBodies[0];
  var head = table.tHead.rows[0];
  var foot = table.tFoot.rows[0];
  var filter = document.getElementById('filter');
  var sorted = null;
  var descending = true;
  document.getElementById('tools').hidden = false;

  function list(items) { return Array.prototype.slice.call(items); }
  // The cells between a row's label and its total: one per column.
  function columnCells(row) { return list(row.cells).slice(1, row.cells.length - 1); }
  function count(cell) { return Number(cell.getAttribute('data-n')) || 0; }
  function reportRow(row) { return Number(row.getAttribute('data-k')); }
  function reportColumn(position) { return Number(head.cells[position].getAttribute('data-c')); }

  // Clicking the same header again turns the order round; ties keep the
  // report's order.
  function signFor(cell) {
    descending = sorted === cell ? !descending : true;
    if (sorted) sorted.removeAttribute('aria-sort');
    sorted = cell;
    cell.setAttribute('aria-sort', descending ? 'descending' : 'ascending');
    return descending ? -1 : 1;
  }
  function sortRows(key, sign) {
    list(body.rows).sort(function (a, b) {
      return sign * (key(a) - key(b)) || reportRow(a) - reportRow(b);
    }).forEach(function (row) { body.appendChild(row); });
  }
  function sortColumns(key, sign) {
    var positions = columnCells(head).map(function (cell) { return cell.cellIndex; });
    positions.sort(function (a, b) {
      return sign * (key(a) - key(b)) || reportColumn(a) - reportColumn(b);
    });
    list(table.rows).forEach(function (row) {
      var cells = list(row.cells);
      var total = cells[cells.length - 1];
      positions.forEach(function (position) { row.insertBefore(cells[position], total); });
    });
  }
  function restore() {
    if (sorted) sorted.removeAttribute('aria-sort');
    sorted = null;
    sortRows(reportRow, 1);
    sortColumns(reportColumn, 1);
  }

  head.addEventListener('click', function (event) {
    var cell = event.target.closest('th');
    if (!cell) return;
    if (cell.cellIndex === 0) { restore(); return; }
    var position = cell.cellIndex;
    sortRows(function (row) { return count(row.cells[position]); }, signFor(cell));
  });
  function sortColumnsByRow(event) {
    var cell = event.target.closest('th');
    if (!cell) return;
    var row = cell.parentNode;
    sortColumns(function (position) { return count(row.cells[position]); }, signFor(cell));
  }
  body.addEventListener('click', sortColumnsByRow);
  foot.addEventListener('click', sortColumnsByRow);

  filter.addEventListener('input', function () {
    var text = filter.value.toLowerCase();
    var shown = columnCells(head).map(function (cell) {
      return cell.textContent.toLowerCase().indexOf(text) >= 0;
    });
    list(table.rows).forEach(function (row) {
      columnCells(row).forEach(function (cell, i) { cell.hidden = !shown[i]; });
    });
  });
})();
</script>
)";

constexpr int kShades = 10;

// The cell shades, from the palest for one call to the darkest for ten or more.
void WriteShades(std::ostream& out) {
  for (int count = 1; count <= kShades; ++count) {
    out << ".n" << count << " { background: hsl(210, 70%, " << 93 - 5 * count << "%);"
        << (count > 6 ? " color: #fff;" : "") << " }\n";
  }
}

std::string Escaped(std::string_view text) {
  std::string escaped;
  for (const char c : ValidUtf8(text)) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

/// A sum of counts; at least that many when a ten-or-more count is in it.
struct Total {
  int sum = 0;
  bool atLeast = false;

  void Add(int count) {
    sum += count;
    atLeast = atLeast || count >= kTenOrMore;
  }
  void Add(const Total& other) {
    sum += other.sum;
    atLeast = atLeast || other.atLeast;
  }
};

void WriteTotal(const Total& total, std::ostream& out) {
  out << "<td class=\"total\" data-n=\"" << total.sum << "\">" << total.sum
      << (total.atLeast ? "+" : "") << "</td>";
}

void WriteIntro(const Report& report, std::ostream& out) {
  out << "<h1>" << Escaped(report.name) << "</h1>\n<p>Written " << IsoDate(report.date) << ": "
      << report.sources.size() << (report.sources.size() == 1 ? " source, " : " sources, ")
      << report.columnCount << (report.columnCount == 1 ? " called name." : " called names.")
      << " A cell counts the calls of a name from a source; 10+ stands for ten or more.</p>\n";
  out << "<p class=\"legend\">";
  for (int count = 1; count <= kShades; ++count) {
    out << "<span class=\"n" << count << "\">" << CountText(count) << "</span>";
  }
  out << "</p>\n";
  if (report.columnsCut) {
    out << "<p>The run called more names than the report's rows hold: they show the first "
        << report.columns.size() << ".</p>\n";
  }
  if (report.headerCut) {
    out << "<p>The report's column header was cut: a name ending in ... may go on, and a "
           "column shown as (column N) has no name in the report.</p>\n";
  }
  if (!report.tagRows) {
    out << "<p>The report has no TAG rows (karvo /T): it gives no lines of the calls.</p>\n";
  } else if (report.tagRowsCut) {
    out << "<p>The report's TAG rows were cut: the lines of the later columns' calls are not in "
           "it.</p>\n";
  }
  out << "<p id=\"tools\" hidden><label>Names containing <input id=\"filter\" type=\"search\" "
         "size=\"12\"></label> Click a name or a total to sort the rows by it, a source or the "
         "totals' row to sort the names, the corner for the report's order.</p>\n";
}

void WriteHeaderRow(const Report& report, std::ostream& out) {
  out << "<thead><tr><th title=\"the report's order\">source</th>";
  for (std::size_t c = 0; c < report.columns.size(); ++c) {
    const std::size_t callers = CallerCount(report, c);
    const std::string label = Escaped(ColumnLabel(report, c));
    out << "<th class=\"name" << (callers > 1 ? " shared" : "") << "\" data-c=\"" << c + 1
        << "\" title=\"" << label << ", called by " << callers
        << (callers == 1 ? " source" : " sources") << "\"><span>" << label << "</span></th>";
  }
  out << "<th class=\"total\">total</th></tr></thead>\n";
}

std::string CellTitle(const Source& source, const Cell& cell) {
  if (cell.firstLine) return source.fileName + " line " + std::to_string(*cell.firstLine);
  return source.fileName + ", its line not in the report";
}

void WriteSourceRow(const Report& report, std::size_t k, std::ostream& out) {
  const Source& source = report.sources[k];
  const std::string label = Escaped(SourceLabel(source));
  out << "<tr data-k=\"" << k << "\"><th scope=\"row\" title=\"" << label << "\">" << label
      << "</th>";
  Total total;
  for (const Cell& cell : source.cells) {
    total.Add(cell.count);
    if (cell.count == 0) {
      out << "<td></td>";
      continue;
    }
    out << "<td class=\"n" << cell.count << "\" data-n=\"" << cell.count << "\"";
    if (report.tagRows) out << " title=\"" << Escaped(CellTitle(source, cell)) << "\"";
    out << '>' << CountText(cell.count) << "</td>";
  }
  WriteTotal(total, out);
  out << "</tr>\n";
}

void WriteTotalsRow(const Report& report, std::ostream& out) {
  out << "<tfoot><tr><th>total</th>";
  Total all;
  for (std::size_t c = 0; c < report.columns.size(); ++c) {
    Total column;
    for (const Source& source : report.sources) column.Add(source.cells[c].count);
    all.Add(column);
    WriteTotal(column, out);
  }
  WriteTotal(all, out);
  out << "</tr></tfoot>\n";
}

}  // namespace

std::optional<Problem> HtmlWriter::Write(const Report& report, std::ostream& out) const {
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      << "<title>" << Escaped(report.name) << ": call matrix</title>\n"
      << kStyle;
  WriteShades(out);
  out << "</style>\n</head>\n<body>\n";
  WriteIntro(report, out);
  out << "<div class=\"matrix\">\n<table id=\"matrix\">\n";
  WriteHeaderRow(report, out);
  out << "<tbody>\n";
  for (std::size_t k = 0; k < report.sources.size(); ++k) WriteSourceRow(report, k, out);
  out << "</tbody>\n";
  WriteTotalsRow(report, out);
  out << "</table>\n</div>\n" << kScript << "</body>\n</html>\n";
  return std::nullopt;
}

}  // namespace karvo::view
