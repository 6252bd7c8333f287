#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "scan/graph.h"
#include "scan/token.h"

namespace karvo::scan {

/// Where a file's bytes come from, piece by piece, so that a file of any
/// size is read in a buffer of fixed size.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  /// Up to capacity further bytes into buffer; 0 at the end, or after a
  /// failure, which Failed then tells.
  virtual std::size_t Read(char* buffer, std::size_t capacity) = 0;
  virtual bool Failed() const = 0;
};

/// What one pass over a file's bytes tells before it is read for tokens.
struct FileSurvey {
  std::uint32_t lines = 0;
  bool hasNul = false;  ///< not text
  /// Every line holds at most 80 bytes and no TAB: fixed format, read in
  /// columns 2 (or 1) to 72.
  bool fitsFixedFormat = true;
  /// A line other than a *PROCESS or %PROCESS line, or a comment line with
  /// * in column 1, has a non-blank column 1.
  bool columnOneUsed = false;
  /// MARGINS(L,R) of a *PROCESS or %PROCESS line, the last one given.
  std::optional<Margins> processMargins;
};

FileSurvey SurveyFile(ByteSource& source);

enum class MarginsChoice : std::uint8_t { kAuto, kFree, kGiven };

/// The margins a file is read with: given ones for every file; free format
/// for every file; or, by default, those of its *PROCESS line, else fixed
/// format where it fits (columns 1 or 2 to 72), else free format.
Margins ChooseMargins(const FileSurvey& survey, MarginsChoice choice, Margins given);

/// A comment or string still open at the end of a file.
struct OpenConstruct {
  enum Kind : std::uint8_t { kComment, kString } kind = kComment;
  std::uint32_t line = 0;  ///< where it began
  std::uint32_t column = 0;
};

/// Hands out the tokens of one file's text, read piece by piece through the
/// source, within the margins: text left of the left margin and right of the
/// right one is not read, comments are passed over, and *PROCESS and
/// %PROCESS lines are skipped whole. A comment or string left open at the
/// end of the file ends the tokens there.
///
/// A line end, and the edge of a margin, separate tokens as a blank does; a
/// CR that does not stand before an LF is a blank. A *PROCESS line is one
/// whose first bytes after blanks, from column 1 whatever the margins, are
/// *PROCESS or %PROCESS (any case) not followed by a name character; a
/// line that begins inside a comment or string is none. Where the left
/// margin leaves column 1 out, a * there makes the whole line a comment, as
/// KARVO's own sources write them (* PAYMAIN: MONTHLY PAYROLL RUN).
class Lexer {
 public:
  /// A left margin of 0 is taken as 1.
  Lexer(ByteSource& source, Margins margins);
  Lexer(const Lexer&) = delete;
  Lexer& operator=(const Lexer&) = delete;

  /// The next token; kEnd at the end, again and again.
  Token Next();
  /// The same into token, whose strings keep their capacity from one token
  /// to the next, so that a loop over a file's tokens does not allocate.
  void Next(Token& token);
  /// After kEnd: the comment or string left open, if one was.
  const std::optional<OpenConstruct>& Open() const { return open_; }
  /// After kEnd: the number of lines read (a last line without a line end counts).
  std::uint32_t Lines() const { return line_; }
  bool ReadFailed() const { return source_.Failed(); }

 private:
  static constexpr std::size_t kBufferSize = std::size_t{64} * 1024;

  bool Refill();
  bool Fill(std::size_t count);
  void ComputeSegment();
  bool MoreInLine();
  bool NextLine();
  void EnterMargins();
  int PeekAhead(std::size_t ahead);
  bool NameCharAhead(std::size_t ahead);
  std::uint32_t ColumnAt(std::size_t index) const;
  void SkipDirectiveLines();
  /// False where the text of the line, from the position on, cannot begin
  /// with -INC or ++INCLUDE: a byte other than a blank, - or + stands there.
  bool MayBeLibrarianInclude() const;
  bool ReadLibrarianInclude(Token& token);
  bool WordAhead(const char* word);
  void SkipBlanks();
  void ReadName(Token& token);
  void ReadNumber(Token& token);
  void ReadSymbol(Token& token);
  bool ReadString(Token& token);
  void ReadSuffix(Token& token);
  bool SkipComment();
  void ReadEnd(Token& token);

  ByteSource& source_;
  Margins margins_;
  std::optional<OpenConstruct> open_;
  std::uint32_t line_ = 1;
  /// Not zeroed on purpose: only bytes read into it are looked at, and a
  /// scan of many small files would otherwise clear 64 KiB for each.
  std::array<char, kBufferSize> buffer_;
  std::size_t position_ = 0;     ///< the next byte to read, in buffer_
  std::size_t length_ = 0;       ///< bytes held in buffer_
  std::uint64_t base_ = 0;       ///< file offset of buffer_[0]
  std::uint64_t lineStart_ = 0;  ///< file offset of the current line's first byte
  /// The end of the current line's text within the margins, as far as the
  /// buffer holds it; segmentEndsLine_ tells whether the line ends there
  /// or the buffer does.
  std::size_t segmentEnd_ = 0;
  bool segmentEndsLine_ = true;  ///< so that the first line is started as every other
  bool sourceEnded_ = false;
  bool atFirstLine_ = true;  ///< the first line is started without a line end before it
  bool separated_ = true;    ///< a blank, comment or line end since the last token
  bool ended_ = false;
  std::uint32_t endLine_ = 0;  ///< where the text ended, for every kEnd
  std::uint32_t endColumn_ = 0;
};

}  // namespace karvo::scan
