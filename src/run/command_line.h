#pragma once

#include <string_view>

#include "platform/text.h"

namespace karvo {

/// What the command text asks for.
struct CommandLine {
  Text<50> targetGroup;
  Text<50> optionWord;
  bool helpWanted = false;
  bool tagJump = false;
};

/// The command text: the argument words joined by single blanks, cut at 128.
Text<128> JoinArguments(int argc, const char* const* argv);

/// Splits the command text into its words: the first is the target group, the
/// second the option; later words are ignored. An empty group or "/?" asks
/// for the help screen; "/T" or "/t" as second word asks for TAG jump rows.
CommandLine ReadCommandLine(const Text<128>& commandText);

}  // namespace karvo
