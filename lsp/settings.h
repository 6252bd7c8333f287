#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "lsp/method_table.h"
#include "lsp/workspace.h"

namespace karvo::lsp {

/// The settings a client gives, as initializationOptions and as the
/// settings of workspace/didChangeConfiguration: an object whose keys stand
/// in it directly or in its member "karvo", each as karvo-scan's option:
///
///   "includeDirectories": ["DIR", ...]  where %INCLUDE members are looked
///       for after the including file's directory (-I); a relative one is
///       taken below the first workspace folder;
///   "extensions": ["pli", ...]  the extensions (case ignored, a leading
///       dot dropped) of the folders' files that are read (--ext; default
///       pli, pl1, plx, pls);
///   "includeExtensions": ["inc", ...]  tried after a member's name
///       (--inc-ext; default inc, cpy, pli, pl1);
///   "margins": "auto" | "free" | "L,R"  (--margins; default auto);
///   "disabledRules": ["external-call", ...]  the rules whose findings are
///       not published (--disable).
///
/// A key not given has karvo-scan's default. A value of the wrong shape
/// (a list with an item that is no string or is empty, no extension at
/// all, margins that are none of those forms, a rule id karvo-scan does
/// not know) is told on the
/// log, and that key, or that rule, is left as if not given.
WorkspaceSettings ReadSettings(const nlohmann::json& settings, std::vector<std::string>* problems);

/// Registers what takes the client's settings: its initializationOptions
/// at initialize, then workspace/didChangeConfiguration, whose settings
/// stand over them key by key (a key it does not give keeps the value of
/// initializationOptions). Settings that change read every file again, and
/// so the diagnostics are published again. Problems go to the log.
void AddSettings(MethodTable& methods, Workspace& workspace, std::ostream& log);

/// The log line of a setting that is ignored, before the problem.
extern const char* const kIgnoredSettingLog;

}  // namespace karvo::lsp
