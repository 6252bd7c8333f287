#pragma once

#include <array>
#include <string_view>

#include "analysis/line_reader.h"
#include "platform/text.h"

namespace karvo {

/// The words W1 to W6 of a source line.
using WordSlots = std::array<Text<32>, 6>;

/// Cuts columns 1 to 72 of a line into tokens, each ended by a blank (with the
/// blanks after it), ".", ";" or "(". The token of column 1 is dropped, the
/// next five go into W1 to W5 and the last of the rest into W6; each is cut to
/// 32 characters. The words then close up over the empty slots, and a line
/// whose W1 is "\COMMENT" yields no words.
///
/// This is the whole cut, column by column over the blank-filled line: the
/// reference that CutFirstWords is tested against.
void CutWords(const Text<kLineWidth>& line, WordSlots& words);

/// W1 and W2 of a line, each a view of at most 32 characters into it (empty
/// for a blank slot).
struct FirstWords {
  std::string_view w1;
  std::string_view w2;
};

/// W1 and W2 as CutWords gives them, for a line given by its stored columns
/// (blank behind them). Stops cutting as soon as the two are known.
FirstWords CutFirstWords(std::string_view line);

}  // namespace karvo
