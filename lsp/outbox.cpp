/*
 * Wraps a method and its params in a JSON-RPC envelope and passes it to the sink; only requests
 * carry an id.
 */
#include "lsp/outbox.h"

#include <utility>

namespace karvo::lsp {

void Outbox::Notify(const std::string& method, nlohmann::json params) {
  send_({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
}

void Outbox::Request(const std::string& method, nlohmann::json params) {
  // The counter moves on with each request, so the ids run 1, 2, 3.
  send_({{"jsonrpc", "2.0"}, {"id", nextId_++}, {"method", method}, {"params", std::move(params)}});
}

}  // namespace karvo::lsp
