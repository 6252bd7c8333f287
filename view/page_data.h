#pragma once

#include <ostream>
#include <string_view>

#include "view/call_model.h"

namespace karvo::view {

/// The id of the page's data block, which its script reads.
constexpr std::string_view kPageDataId = "call-model";

/// Writes the model as the JSON text of the page's data block, compact and
/// streamed (a page of 100,000 call sites is not built in memory first):
///
///     {"title", "proceduresKnown": bool, "noCallSites": string or null,
///      "files": [{"label", "path"}],
///      "columns": [{"label", "resolution", "target": procedure or null}],
///      "procedures": [{"name", "file", "line", "column", "parent", "cycle"}],
///      "edges": [[caller or null, callerFile, callee or null, column, count]],
///      "texts": [the text of a call site's line],
///      "cells": [[file, column, count, atLeast,
///                 [[file, line, column or 0, procedure or null, text or null]]]]}
///
/// Files, columns, procedures and texts are named by their index. Every `<`
/// is written \u003c, so that no text can end the script element or open a
/// comment in it; bytes that are not UTF-8 become U+FFFD.
void WritePageData(const CallModel& model, std::ostream& out);

}  // namespace karvo::view
