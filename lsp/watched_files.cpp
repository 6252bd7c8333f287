/*
 * Keeps the workspace in step with files changed on disk by having the client watch them.
 * Initialize records whether the client lets servers register for this; the initialized
 * notification then sends the registration, built from the extensions set at that time. Change
 * notifications are handled whether or not a registration was sent, and each usable change goes to
 * the workspace in the order given.
 */
#include "lsp/watched_files.h"

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "lsp/uri.h"

namespace karvo::lsp {

const char* const kWatchedFilesRegistration = "karvo-watched-files";

namespace {

using nlohmann::json;

constexpr const char* kWatchedFiles = "workspace/didChangeWatchedFiles";

// Read member by member: a client's capabilities of another shape are no
// offer, not a failure.
bool OffersWatching(const json& initializeParams) {
  const json* value = &initializeParams;
  for (const char* key :
       {"capabilities", "workspace", "didChangeWatchedFiles", "dynamicRegistration"}) {
    if (!value->is_object()) return false;
    const auto member = value->find(key);
    if (member == value->end()) return false;
    value = &*member;
  }
  // The type is tested first, because get<bool> throws on a value such as "yes".
  return value->is_boolean() && value->get<bool>();
}

// Changes ASCII letters only, whatever the locale; other bytes pass as they are.
std::string CaseOf(std::string text, bool upper) {
  for (char& c : text) {
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

/// **/*.{pli,PLI,...}: a client's glob may match case, the workspace does not.
std::string ExtensionsGlob(const std::vector<std::string>& extensions) {
  // The set drops a form given twice, as by pli and PLI together, and fixes the order: upper case
  // sorts before lower.
  std::set<std::string> forms;
  for (const std::string& extension : extensions) {
    forms.insert(CaseOf(extension, false));
    forms.insert(CaseOf(extension, true));
  }
  std::string glob = "**/*.{";
  for (const std::string& form : forms) glob += form + ",";
  // Each form left a comma behind it, so the last one becomes the closing brace: {PLI,pli, turns
  // into {PLI,pli}.
  glob.back() = '}';
  return glob;
}

void Register(Workspace& workspace, Outbox& outbox) {
  const json watcher = {{"globPattern", ExtensionsGlob(workspace.Settings().extensions)}};
  outbox.Request("client/registerCapability",
                 {{"registrations",
                   json::array({{{"id", kWatchedFilesRegistration},
                                 {"method", kWatchedFiles},
                                 {"registerOptions", {{"watchers", json::array({watcher})}}}}})}});
}

void TakeChanges(Workspace& workspace, const json& params) {
  for (const json& change : params.at("changes")) {
    const std::optional<std::string> path =
        PathOfUri(change.at("uri").get_ref<const std::string&>());
    const int type = change.at("type").get<int>();
    // The range is checked before the cast, so only 1 (created), 2 (changed) and 3 (deleted) reach
    // the workspace; a skipped change does not stop those after it.
    if (!path || type < 1 || type > 3) continue;
    workspace.DiskFileChanged(*path, static_cast<Workspace::DiskChange>(type));
  }
}

}  // namespace

void AddWatchedFiles(MethodTable& methods, Workspace& workspace, Outbox& outbox) {
  // Shared by the two handlers below, which run after this function has returned. The workspace
  // and the outbox are held by reference, so they must outlive the handlers' use.
  const auto offered = std::make_shared<bool>(false);
  methods.OnInitialize([offered](const ClientSession& session) {
    *offered = OffersWatching(session.initializeParams);
  });
  methods.AddNotification("initialized", [offered, &workspace, &outbox](const json&) {
    if (*offered) Register(workspace, outbox);
  });
  methods.AddNotification(kWatchedFiles,
                          [&workspace](const json& params) { TakeChanges(workspace, params); });
}

}  // namespace karvo::lsp
