/*
 * Lets a format take a report by building its call model first.
 */
#include "view/format_writer.h"

#include "view/report_model.h"

namespace karvo::view {

std::optional<Problem> FormatWriter::Write(const Report& report, std::ostream& out) const {
  return Render(ModelOfReport(report), out);
}

}  // namespace karvo::view
