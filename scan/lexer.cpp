#include "scan/lexer.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace karvo::scan {

namespace {

/// What a byte starts, outside comments and strings.
enum class Starts : std::uint8_t {
  kBlank,
  kName,
  kNumber,
  kString,
  kSlash,
  kNotSign,
  kC2,
  kSymbol
};

constexpr unsigned char kNotSign = 0xAC;
/// 0xC2 0xAC is the not sign in UTF-8; 0xC2 before any other byte is part of a name.
constexpr unsigned char kNotSignLead = 0xC2;

constexpr bool IsLetter(unsigned c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool IsDigit(unsigned c) { return c >= '0' && c <= '9'; }

struct ByteTables {
  std::array<Starts, 256> starts{};
  /// A name's further bytes (0xC2 aside, which depends on the byte after it).
  std::array<bool, 256> name{};
  /// A number's further bytes but the sign behind an E.
  std::array<bool, 256> number{};
  /// The first bytes of the operators of two bytes.
  std::array<bool, 256> pairs{};
  std::array<char, 256> upper{};
};

constexpr ByteTables MakeByteTables() {
  ByteTables t;
  for (unsigned c = 0; c < 256; ++c) {
    const bool nameByte = IsLetter(c) || IsDigit(c) || c == '_' || c == '$' || c == '@' ||
                          c == '#' || (c >= 0x80 && c != kNotSign && c != kNotSignLead);
    t.name[c] = nameByte;
    t.number[c] = IsLetter(c) || IsDigit(c) || c == '.';
    t.pairs[c] = c == '-' || c == kNotSign || c == '<' || c == '>' || c == '*' || c == '|';
    t.upper[c] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (c <= ' ' || c == 0x7F) {
      t.starts[c] = Starts::kBlank;
    } else if (IsDigit(c)) {
      t.starts[c] = Starts::kNumber;
    } else if (nameByte) {
      t.starts[c] = Starts::kName;
    } else if (c == '\'' || c == '"') {
      t.starts[c] = Starts::kString;
    } else if (c == '/') {
      t.starts[c] = Starts::kSlash;
    } else if (c == kNotSign) {
      t.starts[c] = Starts::kNotSign;
    } else if (c == kNotSignLead) {
      t.starts[c] = Starts::kC2;
    } else {
      t.starts[c] = Starts::kSymbol;
    }
  }
  return t;
}

constexpr ByteTables kBytes = MakeByteTables();

constexpr std::string_view kNotSignText = "\xC2\xAC";

unsigned char ByteAt(const char* bytes, std::size_t index) {
  return static_cast<unsigned char>(bytes[index]);
}

char Upper(int c) { return c < 0 ? '\0' : kBytes.upper[static_cast<unsigned char>(c)]; }

void AppendUpper(TokenText& text, const char* begin, const char* end) {
  char* out = text.Extend(static_cast<std::size_t>(end - begin));
  for (const char* in = begin; in != end; ++in) {
    *out++ = kBytes.upper[static_cast<unsigned char>(*in)];
  }
}

/// The second byte of an operator that pairs with first: -> ¬= ¬< ¬> <= <> >= ** ||.
bool Pairs(unsigned char first, int second) {
  switch (first) {
    case '-':
      return second == '>';
    case kNotSign:
      return second == '=' || second == '<' || second == '>';
    case '<':
      return second == '=' || second == '>';
    case '>':
      return second == '=';
    case '*':
      return second == '*';
    case '|':
      return second == '|';
    default:
      return false;
  }
}

/// The length of the string suffix first, second make (B, B1 to B4, BX, X,
/// XN, XU, G, GX, M, W, WX), taking the longer where both fit; 0 for none.
/// The flags tell whether second and the byte after it are name characters.
std::size_t SuffixLength(char first, char second, bool secondIsNameChar, bool thirdIsNameChar) {
  const bool two = (first == 'B' && ((second >= '1' && second <= '4') || second == 'X')) ||
                   (first == 'X' && (second == 'N' || second == 'U')) ||
                   ((first == 'G' || first == 'W') && second == 'X');
  if (two && !thirdIsNameChar) return 2;
  const bool one = first == 'B' || first == 'X' || first == 'G' || first == 'M' || first == 'W';
  return one && !secondIsNameChar ? 1 : 0;
}

/// A blank of the raw line, before its margins are known to the lexer.
bool IsLineBlank(char c) { return c == ' ' || c == '\t'; }

/// A byte that separates tokens (the line end aside, which is never inside
/// a line's text); -1, the end of the line's text, is none.
bool IsBlank(int c) {
  return c >= 0 && kBytes.starts[static_cast<unsigned char>(c)] == Starts::kBlank;
}

/// Whether text, a line from its first non-blank byte (at least the nine
/// bytes that decide it, or all there is), is a *PROCESS or %PROCESS line.
bool IsProcessLine(std::string_view text) {
  constexpr std::string_view kWord = "PROCESS";
  if (text.size() < 1 + kWord.size() || (text[0] != '*' && text[0] != '%')) return false;
  for (std::size_t i = 0; i < kWord.size(); ++i) {
    if (Upper(static_cast<unsigned char>(text[1 + i])) != kWord[i]) return false;
  }
  const std::size_t after = 1 + kWord.size();
  return text.size() == after || !kBytes.name[static_cast<unsigned char>(text[after])];
}

/// The values of an option's parenthesised list at text[at], as in
/// MARGINS(2, 72): blanks allowed around each; empty when none stands there.
std::vector<std::uint32_t> OptionValues(std::string_view text, std::size_t at) {
  std::vector<std::uint32_t> values;
  auto skipBlanks = [&] {
    while (at < text.size() && IsLineBlank(text[at])) ++at;
  };
  skipBlanks();
  if (at == text.size() || text[at] != '(') return {};
  for (++at;;) {
    skipBlanks();
    std::uint32_t value = 0;
    const std::size_t digits = at;
    // Six digits are more than any margin; more would only overflow.
    while (at < text.size() && IsDigit(static_cast<unsigned char>(text[at])) && at - digits < 6) {
      value = value * 10 + static_cast<std::uint32_t>(text[at] - '0');
      ++at;
    }
    if (at == digits) return {};
    values.push_back(value);
    skipBlanks();
    if (at == text.size()) return {};
    if (text[at] == ')') return values;
    if (text[at] != ',') return {};
    ++at;
  }
}

/// The margins a *PROCESS line sets with MARGINS(L,R) or MAR(L,R) (a third
/// value, the carriage control column, is allowed and not used), the last
/// valid one on the line.
std::optional<Margins> ProcessMargins(std::string_view line) {
  std::string text(line);
  for (char& c : text) c = Upper(static_cast<unsigned char>(c));
  std::optional<Margins> margins;
  for (std::size_t at = text.find("MAR"); at != std::string::npos; at = text.find("MAR", at + 1)) {
    if (at > 0 && kBytes.name[static_cast<unsigned char>(text[at - 1])]) continue;
    std::size_t after = at + 3;
    if (text.compare(after, 4, "GINS") == 0) after += 4;
    const std::vector<std::uint32_t> values = OptionValues(text, after);
    if ((values.size() == 2 || values.size() == 3) && values[0] >= 1 && values[1] >= values[0]) {
      margins = Margins{values[0], values[1]};
    }
  }
  return margins;
}

/// The survey of a file, line by line, as its pieces come.
class Surveyor {
 public:
  /// Takes bytes of the current line, its line end excluded.
  void Take(const char* begin, const char* end) {
    if (begin == end) return;
    if (length_ == 0) firstByte_ = *begin;
    length_ += static_cast<std::uint64_t>(end - begin);
    endsWithCr_ = end[-1] == '\r';
    if (!headSeen_) {
      begin = std::find_if_not(begin, end, [](char c) { return IsLineBlank(c); });
      if (begin == end) return;
      headSeen_ = true;
      keeping_ = *begin == '*' || *begin == '%';
    }
    if (keeping_ && head_.size() < kLongestDirective) {
      head_.append(begin, std::min<std::size_t>(end - begin, kLongestDirective - head_.size()));
    }
  }

  void EndLine() {
    const std::uint64_t length = length_ - (endsWithCr_ ? 1 : 0);
    if (length > 80) survey_.fitsFixedFormat = false;
    const bool directive = keeping_ && IsProcessLine(head_);
    if (directive) {
      if (std::optional<Margins> margins = ProcessMargins(head_)) survey_.processMargins = margins;
    } else if (length > 0 && firstByte_ != ' ' && firstByte_ != '*') {
      survey_.columnOneUsed = true;
    }
    ++survey_.lines;
    length_ = 0;
    endsWithCr_ = false;
    headSeen_ = false;
    keeping_ = false;
    head_.clear();
  }

  /// The survey, once the last piece is taken.
  FileSurvey Finish() {
    if (length_ > 0) EndLine();
    return survey_;
  }

  FileSurvey& Survey() { return survey_; }

 private:
  /// A *PROCESS line longer than this is only read this far.
  static constexpr std::size_t kLongestDirective = 4096;

  FileSurvey survey_;
  std::uint64_t length_ = 0;
  char firstByte_ = ' ';
  bool endsWithCr_ = false;
  bool headSeen_ = false;
  bool keeping_ = false;  ///< the line may be a directive: head_ keeps its text
  std::string head_;
};

}  // namespace

Lexer::Lexer(ByteSource& source, Margins margins) : source_(source), margins_(margins) {
  margins_.left = std::max<std::uint32_t>(margins_.left, 1);
}

Token Lexer::Next() {
  Token token;
  Next(token);
  return token;
}

void Lexer::Next(Token& token) {
  token.text.clear();
  token.suffix.clear();
  token.contentColumn = 0;
  const char* bytes = buffer_.data();
  for (;;) {
    std::size_t at = position_;
    while (at < segmentEnd_ && IsBlank(ByteAt(bytes, at))) ++at;
    if (at != position_) {
      position_ = at;
      separated_ = true;
    }
    if (at == segmentEnd_) {
      if (!segmentEndsLine_) {
        // At the end of the source, ComputeSegment marks the line's end.
        Refill();
        ComputeSegment();
        continue;
      }
      if (!atFirstLine_ && !NextLine()) {
        ReadEnd(token);
        return;
      }
      atFirstLine_ = false;
      separated_ = true;
      SkipDirectiveLines();
      if (MayBeLibrarianInclude() && ReadLibrarianInclude(token)) return;
      continue;
    }
    token.line = line_;
    token.column = ColumnAt(at);
    switch (kBytes.starts[ByteAt(bytes, at)]) {
      case Starts::kName:
        ReadName(token);
        break;
      case Starts::kC2:
        if (PeekAhead(1) == kNotSign) {
          ReadSymbol(token);
        } else {
          ReadName(token);
        }
        break;
      case Starts::kNumber:
        ReadNumber(token);
        break;
      case Starts::kString:
        if (!ReadString(token)) {
          ReadEnd(token);
          return;
        }
        break;
      case Starts::kSlash:
        if (PeekAhead(1) == '*') {
          if (!SkipComment()) {
            ReadEnd(token);
            return;
          }
          separated_ = true;
          continue;
        }
        ReadSymbol(token);
        break;
      case Starts::kNotSign:
      case Starts::kSymbol:
      case Starts::kBlank:  // never: blanks are passed over above
        ReadSymbol(token);
        break;
    }
    token.joined = !separated_;
    separated_ = false;
    return;
  }
}

bool Lexer::Refill() {
  if (sourceEnded_) return false;
  const std::size_t keep = length_ - position_;
  std::memmove(buffer_.data(), buffer_.data() + position_, keep);
  base_ += position_;
  position_ = 0;
  length_ = keep;
  const std::size_t count = source_.Read(buffer_.data() + keep, kBufferSize - keep);
  if (count == 0) {
    sourceEnded_ = true;
    return false;
  }
  length_ += count;
  return true;
}

bool Lexer::Fill(std::size_t count) {
  while (length_ - position_ < count && Refill()) {
  }
  return length_ - position_ >= count;
}

void Lexer::ComputeSegment() {
  const char* bytes = buffer_.data();
  const auto* lf =
      static_cast<const char*>(std::memchr(bytes + position_, '\n', length_ - position_));
  std::size_t end = lf ? static_cast<std::size_t>(lf - bytes) : length_;
  bool endsLine = lf != nullptr || sourceEnded_;
  // A CR before the LF belongs to the line end; one last in the buffer may
  // be followed by the LF in the next piece, so it waits for that piece.
  if (end > position_ && bytes[end - 1] == '\r' && (lf != nullptr || !sourceEnded_)) --end;
  if (margins_.right != 0) {
    const std::uint64_t rightEnd = lineStart_ + margins_.right;
    if (base_ + end >= rightEnd) {
      end = rightEnd > base_ + position_ ? static_cast<std::size_t>(rightEnd - base_) : position_;
      endsLine = true;
    }
  }
  segmentEnd_ = end;
  segmentEndsLine_ = endsLine;
}

bool Lexer::MoreInLine() {
  while (position_ == segmentEnd_) {
    if (segmentEndsLine_) return false;
    Refill();
    ComputeSegment();
  }
  return true;
}

bool Lexer::NextLine() {
  for (;;) {
    const char* bytes = buffer_.data();
    const auto* lf =
        static_cast<const char*>(std::memchr(bytes + position_, '\n', length_ - position_));
    if (lf) {
      position_ = static_cast<std::size_t>(lf - bytes) + 1;
      lineStart_ = base_ + position_;
      ++line_;
      segmentEnd_ = position_;
      segmentEndsLine_ = false;
      return true;
    }
    position_ = length_;
    if (!Refill()) return false;
  }
}

void Lexer::EnterMargins() {
  const std::uint64_t leftStart = lineStart_ + margins_.left - 1;
  while (base_ + position_ < leftStart) {
    const std::size_t limit =
        static_cast<std::size_t>(std::min<std::uint64_t>(length_, leftStart - base_));
    const char* bytes = buffer_.data();
    const auto* lf =
        static_cast<const char*>(std::memchr(bytes + position_, '\n', limit - position_));
    if (lf) {
      position_ = static_cast<std::size_t>(lf - bytes);
      break;
    }
    position_ = limit;
    if (limit == length_ && !Refill()) break;
  }
  ComputeSegment();
}

int Lexer::PeekAhead(std::size_t ahead) {
  if (position_ + ahead >= segmentEnd_) {
    if (segmentEndsLine_) return -1;
    // One byte more: a CR last in the buffer waits for what follows it.
    Fill(ahead + 2);
    ComputeSegment();
    if (position_ + ahead >= segmentEnd_) return -1;
  }
  return ByteAt(buffer_.data(), position_ + ahead);
}

bool Lexer::NameCharAhead(std::size_t ahead) {
  const int c = PeekAhead(ahead);
  if (c < 0) return false;
  if (c == kNotSignLead) return PeekAhead(ahead + 1) != kNotSign;
  return kBytes.name[static_cast<unsigned char>(c)];
}

std::uint32_t Lexer::ColumnAt(std::size_t index) const {
  return static_cast<std::uint32_t>(base_ + index - lineStart_ + 1);
}

void Lexer::SkipDirectiveLines() {
  for (;;) {
    if (margins_.left > 1 && Fill(1) && buffer_[position_] == '*') {
      if (!NextLine()) break;
      continue;
    }
    // The directive may stand in column 1, outside the margins: the raw line is read.
    for (;;) {
      while (position_ < length_ && IsLineBlank(buffer_[position_])) ++position_;
      if (position_ < length_ || !Refill()) break;
    }
    if (position_ < length_ && buffer_[position_] != '*' && buffer_[position_] != '%') break;
    Fill(9);
    const std::size_t held = std::min<std::size_t>(9, length_ - position_);
    if (!IsProcessLine(std::string_view(buffer_.data() + position_, held))) break;
    if (!NextLine()) break;
  }
  EnterMargins();
}

bool Lexer::WordAhead(const char* word) {
  std::size_t i = 0;
  for (; word[i] != '\0'; ++i) {
    if (Upper(PeekAhead(i)) != word[i]) return false;
  }
  return IsBlank(PeekAhead(i));
}

bool Lexer::MayBeLibrarianInclude() const {
  if (position_ == segmentEnd_) return true;
  const auto c = ByteAt(buffer_.data(), position_);
  return c == '-' || c == '+' || IsBlank(c);
}

bool Lexer::ReadLibrarianInclude(Token& token) {
  while (MoreInLine() && IsBlank(ByteAt(buffer_.data(), position_))) SkipBlanks();
  if (!MoreInLine() || (buffer_[position_] != '-' && buffer_[position_] != '+')) return false;
  std::size_t keyword = 0;
  if (WordAhead("-INC")) {
    keyword = 4;
  } else if (WordAhead("++INCLUDE")) {
    keyword = 9;
  } else {
    return false;
  }
  position_ += keyword;
  while (MoreInLine() && IsBlank(ByteAt(buffer_.data(), position_))) SkipBlanks();
  token.kind = TokenKind::kLibrarianInclude;
  token.line = line_;
  token.column = ColumnAt(position_);
  while (MoreInLine()) {
    const char* bytes = buffer_.data();
    std::size_t end = position_;
    while (end < segmentEnd_ && !IsBlank(ByteAt(bytes, end)) && bytes[end] != ';') ++end;
    token.text.append(bytes + position_, end - position_);
    position_ = end;
    if (end < segmentEnd_) break;
  }
  // The rest of the line belongs to the directive.
  segmentEnd_ = position_;
  segmentEndsLine_ = true;
  token.joined = false;
  separated_ = true;
  return !token.text.empty();
}

void Lexer::SkipBlanks() {
  const char* bytes = buffer_.data();
  std::size_t i = position_;
  while (i < segmentEnd_ && IsBlank(ByteAt(bytes, i))) ++i;
  position_ = i;
}

void Lexer::ReadName(Token& token) {
  token.kind = TokenKind::kName;
  for (;;) {
    const char* bytes = buffer_.data();
    std::size_t end = position_;
    while (end < segmentEnd_ && kBytes.name[ByteAt(bytes, end)]) ++end;
    AppendUpper(token.text, bytes + position_, bytes + end);
    position_ = end;
    if (end < segmentEnd_) {
      if (ByteAt(bytes, end) != kNotSignLead || PeekAhead(1) == kNotSign) return;
      token.text.push_back(static_cast<char>(kNotSignLead));
      ++position_;
      continue;
    }
    if (!MoreInLine()) return;
  }
}

void Lexer::ReadNumber(Token& token) {
  token.kind = TokenKind::kNumber;
  for (;;) {
    const char* bytes = buffer_.data();
    std::size_t end = position_;
    while (end < segmentEnd_ && kBytes.number[ByteAt(bytes, end)]) ++end;
    AppendUpper(token.text, bytes + position_, bytes + end);
    position_ = end;
    if (end < segmentEnd_) {
      const char c = bytes[end];
      if ((c != '+' && c != '-') || token.text.back() != 'E') return;
      token.text.push_back(c);
      ++position_;
      continue;
    }
    if (!MoreInLine()) return;
  }
}

void Lexer::ReadSymbol(Token& token) {
  token.kind = TokenKind::kSymbol;
  auto first = ByteAt(buffer_.data(), position_);
  std::size_t width = 1;
  if (first == kNotSignLead) {
    first = kNotSign;
    width = 2;
  }
  if (first == kNotSign) {
    token.text.append(kNotSignText);
  } else {
    token.text.push_back(static_cast<char>(first));
  }
  if (kBytes.pairs[first]) {
    const int second = PeekAhead(width);
    if (Pairs(first, second)) {
      token.text.push_back(static_cast<char>(second));
      ++width;
    }
  }
  position_ += width;
}

bool Lexer::ReadString(Token& token) {
  token.kind = TokenKind::kString;
  const char quote = buffer_[position_];
  const OpenConstruct start{OpenConstruct::kString, token.line, token.column};
  ++position_;
  token.contentColumn = ColumnAt(position_);
  for (;;) {
    const char* bytes = buffer_.data();
    const auto* found =
        static_cast<const char*>(std::memchr(bytes + position_, quote, segmentEnd_ - position_));
    const std::size_t end = found ? static_cast<std::size_t>(found - bytes) : segmentEnd_;
    token.text.append(bytes + position_, end - position_);
    position_ = end;
    if (!found) {
      if (MoreInLine()) continue;
      if (!NextLine()) {
        open_ = start;
        return false;
      }
      EnterMargins();
      continue;
    }
    if (PeekAhead(1) == quote) {
      token.text.push_back(quote);
      position_ += 2;
      continue;
    }
    ++position_;
    ReadSuffix(token);
    return true;
  }
}

void Lexer::ReadSuffix(Token& token) {
  const char first = Upper(PeekAhead(0));
  if (first != 'B' && first != 'X' && first != 'G' && first != 'M' && first != 'W') return;
  const char second = Upper(PeekAhead(1));
  const std::size_t length = SuffixLength(first, second, NameCharAhead(1), NameCharAhead(2));
  for (std::size_t i = 0; i < length; ++i) token.suffix += Upper(PeekAhead(i));
  position_ += length;
}

bool Lexer::SkipComment() {
  const OpenConstruct start{OpenConstruct::kComment, line_, ColumnAt(position_)};
  position_ += 2;
  // Whether the byte before position_ is a '*' of the comment's text, when
  // it lies in an earlier piece of the buffer.
  bool starBefore = false;
  for (;;) {
    const char* bytes = buffer_.data();
    const std::size_t begin = position_;
    if (starBefore && begin < segmentEnd_ && bytes[begin] == '/') {
      position_ = begin + 1;
      return true;
    }
    // Comments are passed over by their slashes: a line of stars costs one
    // search, and most text holds few slashes.
    std::size_t from = begin;
    while (const auto* slash =
               static_cast<const char*>(std::memchr(bytes + from, '/', segmentEnd_ - from))) {
      const auto at = static_cast<std::size_t>(slash - bytes);
      if (at > begin && bytes[at - 1] == '*') {
        position_ = at + 1;
        return true;
      }
      from = at + 1;
    }
    if (segmentEnd_ > begin) starBefore = bytes[segmentEnd_ - 1] == '*';
    position_ = segmentEnd_;
    if (MoreInLine()) continue;
    starBefore = false;
    if (!NextLine()) {
      open_ = start;
      return false;
    }
    EnterMargins();
  }
}

void Lexer::ReadEnd(Token& token) {
  token.kind = TokenKind::kEnd;
  token.text.clear();
  token.suffix.clear();
  token.joined = false;
  position_ = length_;
  segmentEnd_ = length_;
  segmentEndsLine_ = true;
  if (!ended_) {
    ended_ = true;
    // Reaching the end, the text was read to the file's end: a last line
    // without a line end counts, an empty one after the last LF does not.
    endLine_ = line_;
    endColumn_ = ColumnAt(length_);
    if (base_ + length_ == lineStart_) --line_;
  }
  token.line = endLine_;
  token.column = endColumn_;
}

}  // namespace karvo::scan

namespace karvo::scan {

FileSurvey SurveyFile(ByteSource& source) {
  // Not zeroed: only the bytes read are looked at.
  std::array<char, std::size_t{64} * 1024> buffer;
  Surveyor surveyor;
  FileSurvey& survey = surveyor.Survey();
  while (const std::size_t count = source.Read(buffer.data(), buffer.size())) {
    const char* begin = buffer.data();
    const char* end = begin + count;
    if (std::memchr(begin, '\0', count)) survey.hasNul = true;
    if (survey.fitsFixedFormat && std::memchr(begin, '\t', count)) survey.fitsFixedFormat = false;
    while (const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', end - begin))) {
      surveyor.Take(begin, lf);
      surveyor.EndLine();
      begin = lf + 1;
    }
    surveyor.Take(begin, end);
  }
  return surveyor.Finish();
}

Margins ChooseMargins(const FileSurvey& survey, MarginsChoice choice, Margins given) {
  switch (choice) {
    case MarginsChoice::kGiven:
      return given;
    case MarginsChoice::kFree:
      return Margins{};
    case MarginsChoice::kAuto:
      break;
  }
  if (survey.processMargins) return *survey.processMargins;
  if (survey.fitsFixedFormat) return Margins{survey.columnOneUsed ? 1U : 2U, 72};
  return Margins{};
}

}  // namespace karvo::scan
