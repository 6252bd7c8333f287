#pragma once

#include "view/call_model.h"
#include "view/report.h"

namespace karvo::view {

/// The model of what a report holds: its sources as files, its columns as
/// names whose resolution it does not know, its counts, and the first lines
/// of the TAG rows as the only call sites (no column, no text). It knows no
/// procedures.
CallModel ModelOfReport(const Report& report);

}  // namespace karvo::view
