#pragma once

#include "platform/text.h"

namespace karvo {

/// The report file name derived from a target group.
struct ReportName {
  Text<32> reportFileName;
  /// Set when the whole name did not fit into the 32 characters: what stands
  /// in reportFileName is then no longer the report's name.
  bool cut = false;
};

/// True when the group's name part begins with "*", so that the report is
/// named by the date.
bool NamesReportByDate(const Text<50>& targetGroup);

/// The directory part of the group (up to its last ":", "\" or "/"), then the
/// name part up to its first "." or "*" (or today's date when the name part
/// begins with "*"), then ".XRF"; cut at 32 characters.
ReportName DeriveReportName(const Text<50>& targetGroup, const Text<6>& today);

}  // namespace karvo
