// The word cutter over arbitrary 80-column lines (the input cut or filled
// with blanks to 80). The whole cut gives words without a blank or a token
// end inside, each a piece of columns 2 to 72, the words ahead of the blank
// slots and never "\COMMENT" as W1; the same line with "\COMMENT" as its
// first word gives no word at all. The early-stopping cut must give the whole
// cut's W1 and W2 for the line given by its stored columns, however many of
// its trailing blanks are stored.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "analysis/word_cutter.h"

namespace {

using Line = karvo::Text<karvo::kLineWidth>;

constexpr std::string_view kCommentWord = "\\COMMENT";
constexpr std::string_view kTokenEnds = " .;(";

void Expect(bool holds) {
  if (!holds) __builtin_trap();
}

// W1 and W2 of the early-stopping cut for every length of stored columns
// from the last non-blank one to the full width.
void ExpectFirstWords(const Line& line, const karvo::WordSlots& words) {
  for (std::size_t stored = line.Trimmed().size(); stored <= karvo::kLineWidth; ++stored) {
    const karvo::FirstWords first = karvo::CutFirstWords(line.View().substr(0, stored));
    Expect(first.w1 == words[0].Trimmed() && first.w2 == words[1].Trimmed());
  }
}

karvo::WordSlots CutChecked(const Line& line) {
  karvo::WordSlots words;
  karvo::CutWords(line, words);
  const std::string_view scanned = line.View().substr(1, 71);
  bool blankSlotSeen = false;
  for (const karvo::Text<32>& word : words) {
    const std::string_view text = word.Trimmed();
    Expect(text.find_first_of(kTokenEnds) == std::string_view::npos);
    Expect(scanned.find(text) != std::string_view::npos);
    Expect(text.empty() || !blankSlotSeen);
    blankSlotSeen = blankSlotSeen || text.empty();
  }
  Expect(words[0] != kCommentWord);
  ExpectFirstWords(line, words);
  return words;
}

// The line with " \COMMENT" in columns 1 to 9 and a token end in column 10
// chosen by the character that stood there.
Line WithCommentWord(const Line& line) {
  Line comment = line;
  comment[0] = ' ';
  kCommentWord.copy(comment.Data() + 1, kCommentWord.size());
  comment[9] = kTokenEnds[static_cast<unsigned char>(line[9]) % kTokenEnds.size()];
  return comment;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Line line(std::string_view(reinterpret_cast<const char*>(data), size));
  CutChecked(line);
  for (const karvo::Text<32>& word : CutChecked(WithCommentWord(line))) Expect(word.IsBlank());
  return 0;
}
