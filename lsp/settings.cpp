/*
 * Turns the client's JSON into WorkspaceSettings and applies them to the workspace when they
 * change. AddSettings hooks one shared SettingsState to initialize and to didChangeConfiguration;
 * each event replaces one layer of keys, and Apply lays the changed keys over the initial ones and
 * configures the workspace from the result. ReadSettings starts from the defaults and overwrites
 * only what is well formed, collecting a line of text for each problem.
 */
#include "lsp/settings.h"

#include <memory>
#include <optional>
#include <utility>

#include "scan/rules.h"
#include "scan/scan_options.h"

namespace karvo::lsp {

const char* const kIgnoredSettingLog = "karvo-lsp: ignored the setting ";

namespace {

using nlohmann::json;

/// The keys of the settings: those of their member "karvo" when they have
/// one, else their own; nothing when they are no object.
json KeysOf(const json& settings) {
  if (!settings.is_object()) return json::object();
  const auto nested = settings.find("karvo");
  // A member karvo that is no object does not count, and the outer keys are used.
  if (nested != settings.end() && nested->is_object()) return *nested;
  return settings;
}

/// A list of non-empty strings, each with a leading dot dropped when
/// asked; nothing for any other value.
std::optional<std::vector<std::string>> Strings(const json& value, bool dropDot) {
  if (!value.is_array()) return std::nullopt;
  std::vector<std::string> items;
  for (const json& item : value) {
    // One bad item refuses the whole list, not just itself.
    if (!item.is_string()) return std::nullopt;
    std::string text = item.get<std::string>();
    // Only one dot goes: .pli becomes pli, while a lone dot becomes empty and so refuses the list.
    if (dropDot && !text.empty() && text.front() == '.') text.erase(0, 1);
    if (text.empty()) return std::nullopt;
    items.push_back(std::move(text));
  }
  return items;
}

/// Sets a list from the key, where given and well formed.
void TakeList(const json& keys, const char* key, bool dropDot, std::vector<std::string>& list,
              std::vector<std::string>* problems) {
  const auto value = keys.find(key);
  if (value == keys.end()) return;
  // An empty array passes and replaces the list with an empty one; on a problem the list keeps
  // what it held.
  if (std::optional<std::vector<std::string>> items = Strings(*value, dropDot)) {
    list = std::move(*items);
  } else {
    problems->push_back(std::string(key) + ": it wants a list of names, not " + value->dump());
  }
}

void TakeMargins(const json& keys, scan::ScanSettings& settings,
                 std::vector<std::string>* problems) {
  const auto value = keys.find("margins");
  if (value == keys.end()) return;
  // SetMargins works on a copy, so a failed attempt leaves the settings untouched. A result that
  // tests false means success.
  scan::ScanSettings taken = settings;
  if (value->is_string() && !scan::SetMargins(value->get<std::string>(), taken)) {
    settings = std::move(taken);
  } else {
    problems->push_back("margins: it wants \"auto\", \"free\" or \"L,R\" with 1 <= L <= R, not " +
                        value->dump());
  }
}

void TakeRules(const json& keys, std::vector<std::string>& disabled,
               std::vector<std::string>* problems) {
  std::vector<std::string> rules;
  TakeList(keys, "disabledRules", false, rules, problems);
  // Unlike the other lists, names are judged one by one: an unknown rule is reported and the known
  // ones beside it are still disabled. A list of the wrong shape leaves nothing to go through
  // here.
  for (std::string& rule : rules) {
    if (scan::FindRule(rule)) {
      disabled.push_back(std::move(rule));
    } else {
      // Dumping the name as JSON quotes and escapes it for the log.
      problems->push_back("disabledRules: no rule is called " + json(rule).dump());
    }
  }
}

/// The settings as they are now: initializationOptions under the last
/// settings of didChangeConfiguration.
class SettingsState {
 public:
  SettingsState(Workspace& workspace, std::ostream& log) : workspace_(workspace), log_(log) {}

  void Initialize(const json& initializeParams) {
    initial_ = initializeParams.is_object() && initializeParams.contains("initializationOptions")
                   ? KeysOf(initializeParams["initializationOptions"])
                   : json::object();
    changed_ = json::object();
    Apply();
  }

  void Change(const json& settings) {
    // Replaces the earlier change as a whole. With initial margins of auto, a change to 2,72
    // followed by a change without margins brings back auto.
    changed_ = KeysOf(settings);
    Apply();
  }

 private:
  void Apply() {
    json keys = initial_;
    // Both sides must be objects, which KeysOf ensures. The update is shallow: a list in the
    // change replaces the initial list and is not joined to it.
    keys.update(changed_);
    // Skips the costly new reading when nothing differs. As applied_ starts as null and keys is an
    // object, the first call always configures, even with no settings given.
    if (keys == applied_) return;
    std::vector<std::string> problems;
    workspace_.Configure(ReadSettings(keys, &problems));
    for (const std::string& problem : problems) log_ << kIgnoredSettingLog << problem << '\n';
    // Set last, since ReadSettings and the comparison above need keys before it is moved from.
    applied_ = std::move(keys);
  }

  Workspace& workspace_;
  std::ostream& log_;
  json initial_ = json::object();
  json changed_ = json::object();
  json applied_;
};

}  // namespace

WorkspaceSettings ReadSettings(const json& settings, std::vector<std::string>* problems) {
  const json keys = KeysOf(settings);
  WorkspaceSettings read;
  TakeList(keys, "includeDirectories", false, read.scan.includeDirectories, problems);
  TakeList(keys, "extensions", true, read.extensions, problems);
  // TakeList accepts an empty array, so that case is caught here and the defaults are taken from a
  // fresh WorkspaceSettings.
  if (read.extensions.empty()) {  // no file of the folders would be read
    problems->push_back("extensions: it wants at least one extension");
    read.extensions = WorkspaceSettings{}.extensions;
  }
  TakeList(keys, "includeExtensions", true, read.scan.includeExtensions, problems);
  TakeMargins(keys, read.scan, problems);
  TakeRules(keys, read.disabledRules, problems);
  return read;
}

void AddSettings(MethodTable& methods, Workspace& workspace, std::ostream& log) {
  // Both handlers share ownership, so the state lives as long as the table holds either of them.
  // It keeps references to workspace and log, which must outlive those handlers.
  const auto state = std::make_shared<SettingsState>(workspace, log);
  methods.OnInitialize(
      [state](const ClientSession& session) { state->Initialize(session.initializeParams); });
  methods.AddNotification("workspace/didChangeConfiguration", [state](const json& params) {
    // value() throws on anything but an object, hence the test. Settings that are absent or null
    // become an empty layer, which puts the initial options back in force.
    state->Change(params.is_object() ? params.value("settings", json::object()) : json::object());
  });
}

}  // namespace karvo::lsp
