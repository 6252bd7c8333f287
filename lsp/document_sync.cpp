/*
 * Registers the handlers that carry the client's document notifications into the workspace. Each
 * one first turns the params into a path with DocumentPath and does nothing when there is none.
 * Open, change and close then update the workspace's copy of the text, and open, change and save
 * end by calling touched, so the callback runs after the update and sees the new text.
 */
#include "lsp/document_sync.h"

#include <optional>
#include <string>

#include "lsp/text_position.h"
#include "lsp/uri.h"

namespace karvo::lsp {

namespace {

using nlohmann::json;

TextPosition PositionOf(const json& position) {
  return {position.at("line").get<std::uint32_t>(), position.at("character").get<std::uint32_t>()};
}

/// One of didChange's contentChanges: a range and its new text, or the
/// whole new text.
void ApplyChange(std::string& text, const json& change, PositionEncoding encoding) {
  // Read before the range is looked at, so a change without a string text throws while the
  // document is still untouched.
  const std::string& replacement = change.at("text").get_ref<const std::string&>();
  const auto range = change.find("range");
  if (range == change.end()) {
    text = replacement;
    return;
  }
  ReplaceRange(text, PositionOf(range->at("start")), PositionOf(range->at("end")), replacement,
               encoding);
}

}  // namespace

// The handlers keep a reference to workspace, which must outlive them, but their own copies of
// touched.
void AddDocumentSync(MethodTable& methods, Workspace& workspace, DocumentTouched touched) {
  methods.OnInitialize([&workspace](const ClientSession& session) { workspace.Start(session); });
  methods.AddNotification("textDocument/didOpen",
                          [&workspace, touched](const json& params) {
                            const std::optional<std::string> path = DocumentPath(params);
                            if (!path) return;
                            workspace.Open(*path,
                                           params.at("textDocument").at("text").get<std::string>());
                            touched(*path);
                          },
                          {{"textDocumentSync", {{"openClose", true}}}});
  methods.AddNotification("textDocument/didChange",
                          [&workspace, touched](const json& params) {
                            const std::optional<std::string> path = DocumentPath(params);
                            // Null both for a URI without a path and for a document the workspace
                            // has no text to edit for; either way the notification is dropped.
                            std::string* text = path ? workspace.EditText(*path) : nullptr;
                            if (text == nullptr) return;
                            // Order matters: a range refers to the text as the changes before it
                            // left it. With "abc", deleting characters 0 to 1 and then 0 to 1
                            // again leaves "c".
                            for (const json& change : params.at("contentChanges")) {
                              ApplyChange(*text, change, workspace.Encoding());
                            }
                            touched(*path);
                          },
                          {{"textDocumentSync", {{"change", 2}}}});
  methods.AddNotification("textDocument/didSave",
                          [touched](const json& params) {
                            if (const std::optional<std::string> path = DocumentPath(params)) {
                              touched(*path);
                            }
                          },
                          {{"textDocumentSync", {{"save", {{"includeText", false}}}}}});
  // Neither calls touched nor passes a capability: openClose, given with didOpen, covers closing
  // too.
  methods.AddNotification("textDocument/didClose", [&workspace](const json& params) {
    if (const std::optional<std::string> path = DocumentPath(params)) workspace.Close(*path);
  });
}

}  // namespace karvo::lsp
