/*
 * Splits a target group behind its last separator and builds the report name from the directory, a
 * stem or the date, and ".XRF". The date has to be passed in only when NamesReportByDate is true.
 */
#include "run/report_naming.h"

#include <string_view>

namespace karvo {
namespace {

// ":" ends a drive, "\" a DOS directory and "/" a directory of this system.
constexpr std::string_view kDirectorySeparators = ":\\/";

struct GroupParts {
  std::string_view directory;
  std::string_view name;
};

GroupParts SplitGroup(const Text<50>& targetGroup) {
  const std::string_view group = targetGroup.UpToBlank();
  const std::size_t separator = group.find_last_of(kDirectorySeparators);
  if (separator == std::string_view::npos) return {{}, group.substr(0, 32)};
  return {group.substr(0, separator + 1), group.substr(separator + 1, 32)};
}

}  // namespace

bool NamesReportByDate(const Text<50>& targetGroup) {
  const std::string_view name = SplitGroup(targetGroup).name;
  return !name.empty() && name.front() == '*';
}

ReportName DeriveReportName(const Text<50>& targetGroup, const Text<6>& today) {
  const GroupParts parts = SplitGroup(targetGroup);
  // A name part without "." or "*" is taken whole, because find_first_of then gives npos.
  const std::string_view base = NamesReportByDate(targetGroup)
                                    ? today.View()
                                    : parts.name.substr(0, parts.name.find_first_of(".*"));
  // Room for the longest pieces: a directory of 50, a name of 32 and the 4 of ".XRF".
  char full[50 + 32 + 4];
  std::size_t length = 0;
  for (const std::string_view piece : {parts.directory, base, std::string_view(".XRF")}) {
    for (const char c : piece) full[length++] = c;
  }
  ReportName result;
  result.reportFileName.Assign({full, length});
  // Compared with the length before the cut: 32 still fits, 33 does not.
  result.cut = length > result.reportFileName.kWidth;
  return result;
}

}  // namespace karvo
