#pragma once

#include <array>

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
void CutWords(const Text<kLineWidth>& line, WordSlots& words);

}  // namespace karvo
