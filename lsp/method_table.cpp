/*
 * Stores handlers by method name and merges the capabilities that come with them; lookups hand out
 * pointers into the maps.
 */
#include "lsp/method_table.h"

namespace karvo::lsp {

Reply Reply::Result(nlohmann::json result) { return Reply{std::move(result), std::nullopt}; }

Reply Reply::Error(ErrorCode code, std::string message) {
  return Reply{nullptr, Failure{code, std::move(message)}};
}

void MethodTable::AddRequest(std::string method, RequestHandler handler,
                             const nlohmann::json& capabilities) {
  requests_[std::move(method)] = std::move(handler);
  // The default is null, and a merge patch that is no object would replace everything gathered so
  // far. Within a patch, a null member removes that key.
  if (capabilities.is_object()) capabilities_.merge_patch(capabilities);
}

void MethodTable::AddNotification(std::string method, NotificationHandler handler,
                                  const nlohmann::json& capabilities) {
  notifications_[std::move(method)] = std::move(handler);
  if (capabilities.is_object()) capabilities_.merge_patch(capabilities);
}

namespace {

// Shared by both maps. Their transparent comparison lets a string_view be looked up without
// building a string, and map nodes do not move, so the pointer outlasts later registrations.
template <typename Handlers>
auto Find(const Handlers& handlers, std::string_view method)
    -> decltype(&handlers.begin()->second) {
  const auto found = handlers.find(method);
  return found == handlers.end() ? nullptr : &found->second;
}

}  // namespace

const RequestHandler* MethodTable::FindRequest(std::string_view method) const {
  return Find(requests_, method);
}

const NotificationHandler* MethodTable::FindNotification(std::string_view method) const {
  return Find(notifications_, method);
}

}  // namespace karvo::lsp
