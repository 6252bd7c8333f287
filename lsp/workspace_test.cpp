/*
 * Checks how a workspace picks its folders, tells which one holds a path, and keeps its graph in
 * step with open documents and the disk. The first two tests only call Start, which reads no file,
 * so their folders need not exist. The others use temporary folders with so few files that the
 * first Graph call waits for the whole index, which makes their results certain.
 */
#include "lsp/workspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lsp/uri.h"
#include "scoped_temp_dir.h"

namespace karvo::lsp {
namespace {

using nlohmann::json;

ClientSession SessionOf(const json& params) {
  ClientSession session;
  session.initializeParams = params;
  return session;
}

TEST(WorkspaceTest, TakesItsFoldersFromTheInitializeParams) {
  struct Case {
    json params;
    std::vector<std::string> folders;
  };
  // A list of folders wins over rootUri, while a null one falls back to it. Escapes are decoded
  // and a trailing / is dropped. Entries without a usable file URI are skipped without an error.
  const Case cases[] = {
      {{{"workspaceFolders",
         {{{"uri", "file:///src/a%20b/"}, {"name", "a"}},
          {{"uri", "file:///no-such-lib"}, {"name", "l"}}}},
        {"rootUri", "file:///ignored"}},
       {"/src/a b", "/no-such-lib"}},
      {{{"workspaceFolders", nullptr}, {"rootUri", "file:///src"}}, {"/src"}},
      {{{"rootUri", "file:///C:/src/"}}, {"C:/src"}},
      {{{"rootUri", nullptr}}, {}},
      {{{"workspaceFolders", {{{"uri", "https://host/x"}}, {{"name", "no uri"}}, 3}}}, {}},
      {json::object(), {}},
  };
  for (const Case& c : cases) {
    Workspace workspace;
    workspace.Start(SessionOf(c.params));
    EXPECT_EQ(workspace.Folders(), c.folders) << c.params.dump();
  }
}

TEST(WorkspaceTest, TellsTheFolderThatHoldsAPath) {
  Workspace workspace;
  workspace.Start(
      SessionOf({{"workspaceFolders", {{{"uri", "file:///src/"}}, {{"uri", "file:///"}}}}}));
  struct Case {
    const char* path;
    const char* folder;  ///< "-" for none
  };
  // The first folder that fits wins, so /src is tried before /. In /srcx/a.pli the character after
  // /src is x, not /, so only / holds it. A folder does not hold itself, which leaves / with none.
  const Case cases[] = {
      {"/src/a.pli", "/src"},
      {"/src/sub/a.pli", "/src"},
      {"/srcx/a.pli", "/"},
      {"/src", "/"},
      {"/", "-"},
      {"C:/src/a.pli", "-"},
  };
  for (const Case& c : cases) {
    const std::string* folder = workspace.FolderOf(c.path);
    EXPECT_EQ(folder != nullptr ? *folder : "-", c.folder) << c.path;
  }
}

TEST(WorkspaceTest, ReadsThePliFilesOfItsFoldersAndItsOpenDocuments) {
  testing::ScopedTempDir folder;
  const std::string upper = folder.Write("sub/A.PLI", " A: PROC; CALL B; END A;\n");
  const std::string lower = folder.Write("b.pl1", " B: PROC; END B;\n");
  folder.Write("notes.txt", " C: PROC; END C;\n");
  testing::ScopedTempDir elsewhere;
  const std::string outside = elsewhere.Write("d.inc", " D: PROC; CALL A; END D;\n");
  Workspace workspace;
  workspace.Start(SessionOf({{"rootUri", UriOfPath(folder.Path().generic_string())}}));
  // The open text calls B where the file on disk calls A, so the checks below can tell which of
  // the two was read.
  workspace.Open(outside, " D: PROC; CALL B; END D;\n");

  std::vector<std::string> names;
  for (const scan::Procedure& procedure : workspace.Graph().procedures) {
    names.push_back(procedure.name);
  }
  // The graph orders files by path, and the names of the temporary folders are not fixed, so the
  // names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "D"}));
  ASSERT_TRUE(workspace.FileIndex(outside));
  EXPECT_EQ(workspace.Line(*workspace.FileIndex(outside), 1), " D: PROC; CALL B; END D;");
  EXPECT_EQ(workspace.Line(*workspace.FileIndex(upper), 1), " A: PROC; CALL B; END A;");
  EXPECT_FALSE(workspace.FileIndex(folder.PathOf("notes.txt")));

  *workspace.EditText(outside) = " D: PROC; END D;\n";
  // A's call of B is left; D's went with the edit. The text may be written after EditText has
  // marked the document, because nothing is read until Graph is called.
  EXPECT_EQ(workspace.Graph().calls.size(), 1u);
  workspace.Close(outside);
  // The file is still on disk, but no folder lists it, so closing the document drops its reading.
  EXPECT_FALSE(workspace.FileIndex(outside));
  EXPECT_TRUE(workspace.FileIndex(lower));
}

// Files are read once; after that only the documents opened, edited or
// closed are read again, a closed one from disk.
TEST(WorkspaceTest, ReadsAgainOnlyTheDocumentsChangedSinceTheGraphWasMade) {
  testing::ScopedTempDir folder;
  const std::string a = folder.Write("a.pli", " A: PROC; CALL B; END A;\n");
  folder.Write("b.pli", " B: PROC; END B;\n");
  Workspace workspace;
  workspace.Start(SessionOf({{"rootUri", UriOfPath(folder.Path().generic_string())}}));
  const auto callNames = [&] {
    std::vector<std::string> names;
    const scan::Graph& graph = workspace.Graph();
    for (const scan::CallSite& call : graph.calls) names.emplace_back(graph.NameOf(call));
    return names;
  };
  EXPECT_EQ(callNames(), (std::vector<std::string>{"B"}));

  // The workspace is not told of this write through DiskFileChanged, so its reading of b.pli stays
  // the old one and C must not turn up below.
  folder.Write("b.pli", " B: PROC; CALL C; END B;\n");
  workspace.Open(a, " A: PROC; CALL D; CALL E; END A;\n");
  EXPECT_EQ(callNames(), (std::vector<std::string>{"D", "E"}));
  workspace.Close(a);
  // Closing a.pli brings back its call of B from disk. Had b.pli been read again as well, C would
  // be here too.
  EXPECT_EQ(callNames(), (std::vector<std::string>{"B"}));
}

}  // namespace
}  // namespace karvo::lsp
