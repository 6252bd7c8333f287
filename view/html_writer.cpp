/*
 * Writes a call model as one HTML page: an introduction with a legend, the tools, the matrix of
 * files against called names with its totals, then the model's data and the script. WriteTable
 * fixes the column order once and hands it to the group row, the name headers, the file rows and
 * the totals row; as all of them walk that same order, cells stay under their headings. The data
 * attributes carry indices into the model, not positions on the page. Title, labels and notes pass
 * through Escaped on their way into the markup.
 */
#include "view/html_writer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "view/page_assets.h"
#include "view/page_data.h"
#include "view/utf8.h"

namespace karvo::view {
namespace {

// The shade classes run from n1 to n10; larger counts share the last.
constexpr int kShades = 10;

// Both kinds of quote are escaped too, so the result can stand in an attribute value as well as in
// text. Each character is replaced once, so the ampersand of a new "&lt;" is not escaped again.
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

// The words may bring their own punctuation: a count of 1 with "file, " gives "1 file, ". A count
// of 0 takes the plural.
std::string Plural(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

/// A sum of counts; at least that many when a lower bound is in it.
struct Total {
  long long sum = 0;
  bool atLeast = false;

  void Add(const ModelCell& cell) {
    sum += cell.count;
    // One lower bound makes the whole sum a lower bound: 10+ and 3 add up to 13+.
    atLeast = atLeast || cell.atLeast;
  }
  void Add(const Total& other) {
    sum += other.sum;
    atLeast = atLeast || other.atLeast;
  }
};

void WriteTotal(const Total& total, std::ostream& out) {
  out << "<td class=\"total\">" << total.sum << (total.atLeast ? "+" : "") << "</td>";
}

/// The columns in the page's order: grouped by resolution (set, external,
/// dynamic, internal, unknown), each group in the model's order.
std::vector<std::uint32_t> PageColumnOrder(const CallModel& model) {
  std::vector<std::uint32_t> order(model.columns.size());
  for (std::uint32_t c = 0; c < order.size(); ++c) order[c] = c;
  // The sort goes by the order of the Resolution values and must be stable, or names within a
  // group would lose the model's order. It also brings equal resolutions together, which
  // WriteGroupRow relies on.
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return model.columns[a].resolution < model.columns[b].resolution;
  });
  return order;
}

const char* GroupLabel(Resolution resolution) {
  switch (resolution) {
    case Resolution::kSet:
      return "in the scanned files";
    case Resolution::kExternal:
      return "external";
    case Resolution::kDynamic:
      return "dynamic";
    case Resolution::kInternal:
      return "internal";
    case Resolution::kUnknown:
      break;
  }
  return "called names";
}

// Decides whether the introduction has to explain the plus sign.
bool AnyLowerBound(const CallModel& model) {
  return std::any_of(model.files.begin(), model.files.end(), [](const ModelFile& file) {
    return std::any_of(file.cells.begin(), file.cells.end(),
                       [](const ModelCell& cell) { return cell.atLeast; });
  });
}

bool AnyInternal(const CallModel& model) {
  return std::any_of(model.columns.begin(), model.columns.end(), [](const ModelColumn& column) {
    return column.resolution == Resolution::kInternal;
  });
}

void WriteIntro(const CallModel& model, std::ostream& out) {
  out << "<h1>" << Escaped(model.title) << "</h1>\n<p>";
  if (!model.date.empty()) out << "Written " << model.date << ": ";
  out << Plural(model.files.size(), "file, ", "files, ")
      << Plural(model.namesInAll, "called name.", "called names.");
  if (model.proceduresKnown)
    out << ' ' << Plural(model.procedures.size(), "procedure.", "procedures.");
  out << " A cell counts the calls of a name from a file"
      << (AnyLowerBound(model) ? "; 10+ stands for ten or more." : ".") << "</p>\n";
  out << "<p class=\"legend\">";
  // The legend reads 1 to 9 and then 10+, because the last shade also stands for larger counts.
  for (int count = 1; count <= kShades; ++count) {
    out << "<span class=\"n" << count << "\">" << CountText(count, count == kShades) << "</span>";
  }
  out << "</p>\n";
  for (const std::string& note : model.notes) out << "<p>" << Escaped(note) << "</p>\n";
}

// Shown by the script, which alone makes them work.
void WriteTools(const CallModel& model, std::ostream& out) {
  out << "<p id=\"tools\" hidden><label>Names containing <input id=\"filter\" type=\"search\" "
         "size=\"12\"></label> <label>Order <select id=\"order\"><option value=\"model\">as "
         "written</option><option value=\"name\">by name</option><option value=\"total\">by "
         "total</option><option value=\"gather\">gathered by calls</option></select></label>";
  // The two checkboxes are written only where the model has procedures or internal names for them
  // to act on.
  if (model.proceduresKnown) {
    out << " <label><input id=\"procedures\" type=\"checkbox\"> procedures as rows</label>";
  }
  if (AnyInternal(model)) {
    out << " <label><input id=\"internal\" type=\"checkbox\"> internal calls</label>";
  }
  out << " <span id=\"shown\"></span></p>\n<p id=\"hover\"></p>\n";
}

void WriteGroupRow(const CallModel& model, const std::vector<std::uint32_t>& order,
                   std::ostream& out) {
  // The empty headings at both ends stand above the file column and the total column.
  out << "<tr class=\"groups\"><th></th>";
  for (std::size_t i = 0; i < order.size();) {
    const Resolution resolution = model.columns[order[i]].resolution;
    // Measures the run of columns with one resolution: set, set, external gives headings spanning
    // 2 and 1. The first column matches itself, so the end lies beyond i and the loop moves on.
    std::size_t end = i;
    while (end < order.size() && model.columns[order[end]].resolution == resolution) ++end;
    out << "<th colspan=\"" << end - i << "\" class=\"group\" data-r=\""
        << ResolutionName(resolution) << "\">" << GroupLabel(resolution) << "</th>";
    i = end;
  }
  out << "<th></th></tr>\n";
}

// The name of a procedure of the set leads to the row of its file; the
// script, where it runs, to the procedure's own row.
void WriteNameHeader(const CallModel& model, std::uint32_t c, std::size_t callers,
                     std::ostream& out) {
  const ModelColumn& column = model.columns[c];
  // Escaped once here, then used both in the title attribute and as the text.
  const std::string label = Escaped(ColumnLabel(model, c));
  out << "<th class=\"name" << (callers > 1 ? " shared" : "") << "\" data-c=\"" << c
      << "\" title=\"" << label << ", called by " << Plural(callers, "file", "files") << "\">";
  if (column.target) {
    const ModelProcedure& target = model.procedures[*column.target];
    // The link counts files from 1, as the row ids in WriteFileRow do: file 0 is reached by #f1.
    // The data-p index counts from 0.
    out << "<a href=\"#f" << target.file + 1 << "\" data-p=\"" << *column.target << "\"><span>"
        << label << "</span></a>";
  } else {
    out << "<span>" << label << "</span>";
  }
  out << "</th>";
}

void WriteHead(const CallModel& model, const std::vector<std::uint32_t>& order, std::ostream& out) {
  const std::vector<std::size_t> callers = CallerCounts(model);
  out << "<thead>\n";
  WriteGroupRow(model, order, out);
  out << "<tr><th>file</th>";
  // The counts are by model column, so they are looked up by c and not by the position in the
  // page's order.
  for (const std::uint32_t c : order) WriteNameHeader(model, c, callers[c], out);
  out << "<th class=\"total\">total</th></tr>\n</thead>\n";
}

void WriteFileRow(const CallModel& model, std::size_t k, const std::vector<std::uint32_t>& order,
                  std::ostream& out) {
  const ModelFile& file = model.files[k];
  // A file holds cells only for some columns, so they are spread out by column index first and can
  // then be read in the page's order. The pointers refer to the cells of the model, which outlives
  // this call.
  std::vector<const ModelCell*> byColumn(model.columns.size(), nullptr);
  for (const ModelCell& cell : file.cells) byColumn[cell.column] = &cell;
  out << "<tr id=\"f" << k + 1 << "\" data-f=\"" << k << "\"><th scope=\"row\">"
      << Escaped(FileLabel(file)) << "</th>";
  Total total;
  for (const std::uint32_t c : order) {
    const ModelCell* cell = byColumn[c];
    if (cell == nullptr) {
      // The empty cell is needed to keep the later cells of the row under their own headings.
      out << "<td></td>";
      continue;
    }
    total.Add(*cell);
    // Only the shade is capped: a count of 37 gets class n10 but is still written as 37.
    out << "<td class=\"n" << std::min(cell->count, kShades) << "\">"
        << CountText(cell->count, cell->atLeast) << "</td>";
  }
  WriteTotal(total, out);
  out << "</tr>\n";
}

void WriteTotalsRow(const CallModel& model, const std::vector<std::uint32_t>& order,
                    std::ostream& out) {
  // Indexed by model column like the cells; a column that no file calls keeps a total of 0.
  std::vector<Total> columns(model.columns.size());
  for (const ModelFile& file : model.files) {
    for (const ModelCell& cell : file.cells) columns[cell.column].Add(cell);
  }
  out << "<tfoot><tr><th>total</th>";
  Total all;
  for (const std::uint32_t c : order) {
    // Each column occurs once in the order, so adding up the column totals gives the sum of all
    // cells, with a plus if any of them is a lower bound.
    all.Add(columns[c]);
    WriteTotal(columns[c], out);
  }
  WriteTotal(all, out);
  out << "</tr></tfoot>\n";
}

void WriteTable(const CallModel& model, std::ostream& out) {
  const std::vector<std::uint32_t> order = PageColumnOrder(model);
  out << "<div class=\"matrix\">\n<table id=\"matrix\">\n";
  WriteHead(model, order, out);
  out << "<tbody>\n";
  for (std::size_t k = 0; k < model.files.size(); ++k) WriteFileRow(model, k, order, out);
  out << "</tbody>\n";
  WriteTotalsRow(model, order, out);
  out << "</table>\n</div>\n";
}

}  // namespace

std::optional<Problem> HtmlWriter::Render(const CallModel& model, std::ostream& out) const {
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      << "<title>" << Escaped(model.title) << ": call matrix</title>\n<style>\n"
      << PageStyle() << "</style>\n</head>\n<body>\n";
  WriteIntro(model, out);
  WriteTools(model, out);
  WriteTable(model, out);
  // The data stands before the script because an inline script runs as soon as the parser reaches
  // it, when only the elements above it exist. Its type keeps the browser from running the data as
  // code.
  out << "<div id=\"sites\" hidden></div>\n<script type=\"application/json\" id=\"" << kPageDataId
      << "\">";
  WritePageData(model, out);
  out << "</script>\n<script>\n" << PageScript() << "</script>\n</body>\n</html>\n";
  // A table can be written for any model, even one without files or columns, so no problem is
  // returned.
  return std::nullopt;
}

}  // namespace karvo::view
