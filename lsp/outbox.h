#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace karvo::lsp {

/// What the server sends of its own accord, beside its answers: the
/// notifications it publishes and the requests it makes of the client,
/// whose answers it does not wait for. Each is a whole JSON-RPC message
/// given to the sink the dispatcher writes its answers to.
class Outbox {
 public:
  using MessageSink = std::function<void(const nlohmann::json& message)>;

  explicit Outbox(MessageSink send) : send_(std::move(send)) {}

  void Notify(const std::string& method, nlohmann::json params);
  /// A request of the client; its id counts from 1.
  void Request(const std::string& method, nlohmann::json params);

 private:
  MessageSink send_;
  int nextId_ = 1;
};

}  // namespace karvo::lsp
