/*
 * Runs the file watching through the dispatcher, from the client's offer to the procedures the
 * workspace then holds. The fixture collects the server's responses and its own requests in one
 * list, so a test can check what was sent and in which order. Changes on disk take two steps here:
 * a test writes or removes the file, then reports it, as no real watcher is running.
 */
#include "lsp/watched_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lsp/document_sync.h"
#include "lsp/test_client.h"

namespace karvo::lsp {
namespace {

using Names = std::vector<std::string>;

// Start puts this over its own params by top-level key, so this capabilities object replaces the
// one offering position encodings.
const json kOffer = {
    {"capabilities",
     {{"workspace", {{"didChangeWatchedFiles", {{"dynamicRegistration", true}}}}}}}};

class WatchedFilesTest : public TestClient {
 protected:
  // The folder belongs to the base class and is ready by now, so a.pli is on disk before Start
  // names the folder to the server.
  WatchedFilesTest() : aUri(Write("a.pli", " A: PROC; CALL B; END A;\n")) {
    AddDocumentSync(methods, workspace);
    AddWatchedFiles(methods, workspace, outbox);
  }

  void Changed(const std::string& uri, int type) {
    Notify("workspace/didChangeWatchedFiles",
           {{"changes", json::array({{{"uri", uri}, {"type", type}}})}});
  }

  /// The procedures of the workspace, in order.
  Names Procedures() {
    Names names;
    for (const scan::Procedure& procedure : workspace.Graph().procedures) {
      names.push_back(procedure.name);
    }
    return names;
  }

  Outbox outbox{[this](const json& message) { sent.push_back(message); }};
  std::string aUri;
};

TEST_F(WatchedFilesTest, AsksToWatchThePliFilesWhenTheClientOffersIt) {
  Start("utf-16", kOffer);
  // The first message is the response to initialize, the second the registration that initialized
  // set off.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1],
            json({{"jsonrpc", "2.0"},
                  {"id", 1},
                  {"method", "client/registerCapability"},
                  {"params",
                   {{"registrations",
                     json::array({{{"id", "karvo-watched-files"},
                                   {"method", "workspace/didChangeWatchedFiles"},
                                   {"registerOptions",
                                    {{"watchers", json::array({{{"globPattern",
                                                                 "**/*.{PL1,PLI,PLS,PLX,pl1,pli,"
                                                                 "pls,plx}"}}})}}}}})}}}}));
  // The client's answer is taken and nothing more said.
  sent.clear();
  // Passed to the dispatcher directly, since Notify would add a method and this is a response; its
  // id is that of the server's request, not of the client's initialize.
  dispatcher.Receive(R"({"jsonrpc":"2.0","id":1,"result":null})");
  dispatcher.HandleQueued();
  EXPECT_EQ(sent, std::vector<json>{});
}

TEST(WatchedFilesOfferTest, AsksNothingWhenTheClientDoesNotOfferIt) {
  // In turn: no workspace member, an offer declined, a string where an object is expected, and a
  // string where a boolean is.
  const json notOffered[] = {
      json::object(),
      {{"workspace", {{"didChangeWatchedFiles", {{"dynamicRegistration", false}}}}}},
      {{"workspace", {{"didChangeWatchedFiles", "yes"}}}},
      {{"workspace", {{"didChangeWatchedFiles", {{"dynamicRegistration", "yes"}}}}}},
  };
  // Each case gets its own server, so that no offer or message carries over from the one before.
  for (const json& capabilities : notOffered) {
    Workspace workspace;
    MethodTable methods;
    std::vector<json> sent;
    Outbox outbox([&sent](const json& message) { sent.push_back(message); });
    AddWatchedFiles(methods, workspace, outbox);
    std::ostringstream log;
    Dispatcher dispatcher(
        methods, [&sent](const json& message) { sent.push_back(message); }, log);
    dispatcher.Receive(json{{"jsonrpc", "2.0"},
                            {"id", 1},
                            {"method", "initialize"},
                            {"params", {{"capabilities", capabilities}}}}
                           .dump());
    dispatcher.Receive(R"({"jsonrpc":"2.0","method":"initialized","params":{}})");
    dispatcher.HandleQueued();
    // The one message is the response to initialize; a registration would make it two.
    EXPECT_EQ(sent.size(), 1u) << capabilities.dump();
  }
}

// Files created, changed and deleted on disk are added, read again and
// dropped; an open document keeps its text.
TEST_F(WatchedFilesTest, ReadsAgainTheFilesChangedOnDisk) {
  Start("utf-16", kOffer);
  EXPECT_EQ(Procedures(), Names{"A"});
  const std::string bUri = Write("b.pli", " B: PROC; END B;\n");
  Write("notes.txt", " N: PROC; END N;\n");
  Changed(bUri, 1);
  // Reported just like b.pli, but txt is not among the extensions, so N must not show up.
  Changed(UriOfPath(folder.PathOf("notes.txt")), 1);
  EXPECT_EQ(Procedures(), (Names{"A", "B"}));

  // The same path with another procedure: B2 has to take the place of B, not join it.
  Write("b.pli", " B2: PROC; END B2;\n");
  Changed(bUri, 2);
  EXPECT_EQ(Procedures(), (Names{"A", "B2"}));

  // The editor's text now differs from the disk's, and the change reported for a.pli must not
  // replace it.
  Open(aUri, " A_OPEN: PROC; END;\n");
  Write("a.pli", " A_DISK: PROC; END;\n");
  Changed(aUri, 2);
  EXPECT_EQ(Procedures(), (Names{"A_OPEN", "B2"}));

  std::filesystem::remove(folder.PathOf("b.pli"));
  Changed(bUri, 3);
  // This URI has no file scheme, so it gives no path and the change is skipped.
  Changed("untitled:1", 3);
  EXPECT_EQ(Procedures(), Names{"A_OPEN"});
  // Closing gives up the editor's text, and a.pli is seen as it was last written, with no further
  // change reported.
  Notify("textDocument/didClose", {{"textDocument", {{"uri", aUri}}}});
  EXPECT_EQ(Procedures(), Names{"A_DISK"});
}

}  // namespace
}  // namespace karvo::lsp
