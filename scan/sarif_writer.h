#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "scan/graph.h"
#include "scan/utf16_columns.h"

namespace karvo::scan {

/// The sarif output: the findings as one SARIF 2.1.0 log of one run, with
/// the tool's name, version and every rule, and per finding its rule, level,
/// message, place (the column from columns where they hold it, else the
/// byte column) and a fingerprint of its rule, path and subject, numbered
/// among the findings that share those, so that it keeps its identity when
/// lines move above it.
void WriteSarif(const Graph& graph, const Utf16Columns& columns, std::ostream& out);

/// A path as a URI reference: a relative path as a relative reference, an
/// absolute one (/..., C:/..., //host/...) as a file: URI; every byte but
/// the unreserved ones of RFC 3986 and / is percent-encoded (: too, so that
/// a relative reference cannot be read as a scheme).
std::string ArtifactUri(std::string_view path);

}  // namespace karvo::scan
