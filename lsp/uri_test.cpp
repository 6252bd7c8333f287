/*
 * Checks PathOfUri on URIs it takes and refuses, and UriOfPath on paths that must also come back
 * unchanged through PathOfUri.
 */
#include "lsp/uri.h"

#include <gtest/gtest.h>

namespace karvo::lsp {
namespace {

struct UriCase {
  const char* uri;
  std::optional<std::string> path;
};

TEST(PathOfUriTest, DecodesFileUris) {
  const UriCase cases[] = {
      {"file:///tmp/src/a.pli", "/tmp/src/a.pli"},
      {"file:///tmp/a%20b/%C3%A9.pli", "/tmp/a b/\xC3\xA9.pli"},
      {"file://localhost/tmp/a.pli", "/tmp/a.pli"},
      {"file:///C:/src/a.pli", "C:/src/a.pli"},
      {"file:///c%3A/src/a.pli", "c:/src/a.pli"},
      {"file:///tmp/%2x.pli", std::nullopt},
      {"file:///tmp/a%2", std::nullopt},
      {"file://server/share/a.pli", std::nullopt},
      {"http:///tmp/a.pli", std::nullopt},
      {"file:", std::nullopt},
  };
  for (const UriCase& c : cases) EXPECT_EQ(PathOfUri(c.uri), c.path) << c.uri;
}

TEST(UriOfPathTest, EncodesWhatAUriCannotHoldAndComesBack) {
  // A colon stays bare only as a drive's second character: in /tmp/x:y% it becomes %3A. The
  // percent sign must be escaped as %25, or decoding would take it for the start of an escape.
  const std::pair<const char*, const char*> cases[] = {
      {"/tmp/src/a.pli", "file:///tmp/src/a.pli"},
      {"/tmp/a b/\xC3\xA9#1.pli", "file:///tmp/a%20b/%C3%A9%231.pli"},
      {"C:/src/a.pli", "file:///C:/src/a.pli"},
      {"/tmp/x:y%", "file:///tmp/x%3Ay%25"},
  };
  for (const auto& [path, uri] : cases) {
    EXPECT_EQ(UriOfPath(path), uri);
    EXPECT_EQ(PathOfUri(UriOfPath(path)), path);
  }
}

}  // namespace
}  // namespace karvo::lsp
