#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scan/file_scan.h"
#include "scan/graph.h"
#include "scan/token.h"

namespace karvo::scan {

/// A token of the text read, with the index of the file it stands in.
struct PlacedToken {
  Token token;
  std::uint32_t file = 0;
};

/// A member an include statement names, to be read in place.
struct IncludeRequest {
  /// The member's name: a name in upper case, or a literal's text.
  std::string member;
  IncludeKind kind = IncludeKind::kInclude;
  Location at;  ///< of the member's name (inside the quotes of a literal)
};

/// Where the statement reader's tokens come from: a file, with the members
/// its include statements read in place.
class TokenFeed {
 public:
  virtual ~TokenFeed() = default;
  /// The next token of the text into token, whose strings keep their
  /// capacity from one token to the next; kEnd once the file and every
  /// member read in place have ended, again and again.
  virtual void Next(PlacedToken& token) = 0;
  /// Reads the members in place, one after the other, before the tokens
  /// that follow the include statement; records each include and what
  /// finding it gives.
  virtual void Include(std::vector<IncludeRequest> members) = 0;
};

/// Reads the statements of the feed's text to its end: the blocks with
/// their names, every call site and candidate function reference, into
/// scan. Preprocessor statements are passed over, save the includes, which
/// are handed to the feed where they stand. Gives, by block, the names it
/// declares, with what as, for DecideCalls: a scan holds none.
std::vector<DeclaredNames> ReadStatements(TokenFeed& feed, FileScan& scan);

}  // namespace karvo::scan
