/*
 * Finds the writer of a format by comparing the name exactly, case included, with a fixed table.
 */
#include "view/formats.h"

#include "view/dot_writer.h"
#include "view/html_writer.h"
#include "view/json_writer.h"
#include "view/quickfix_writer.h"

namespace karvo::view {

const FormatWriter* FindFormat(std::string_view name) {
  // Static because the returned pointers must outlive the call; callers share these writers and
  // must not delete them.
  static const HtmlWriter html;
  static const DotWriter dot;
  static const JsonWriter json;
  static const QuickfixWriter quickfix;
  struct Format {
    std::string_view name;
    const FormatWriter* writer;
  };
  const Format formats[] = {
      {"html", &html}, {"dot", &dot}, {"json", &json}, {"quickfix", &quickfix}};
  for (const Format& format : formats) {
    if (format.name == name) return format.writer;
  }
  return nullptr;
}

}  // namespace karvo::view
