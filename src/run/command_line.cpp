/*
 * Joins the program's arguments into one text and splits that text again at its blanks, so an
 * argument that itself contains blanks yields several words.
 */
#include "run/command_line.h"

#include <string>

namespace karvo {

Text<128> JoinArguments(int argc, const char* const* argv) {
  std::string joined;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) joined += ' ';
    joined += argv[i];
  }
  // The text starts at its first non-blank character.
  const std::size_t first = joined.find_first_not_of(' ');
  return first == std::string::npos ? Text<128>()
                                    : Text<128>(std::string_view(joined).substr(first));
}

CommandLine ReadCommandLine(const Text<128>& commandText) {
  CommandLine line;
  const std::string_view text = commandText.View();
  std::size_t position = 0;
  for (int word = 1; position < text.size(); ++word) {
    // Without a further blank, find gives npos, which min turns into the end of the text.
    const std::size_t end = std::min(text.find(' ', position), text.size());
    const std::string_view value = text.substr(position, end - position);
    if (word == 1) line.targetGroup.Assign(value);
    if (word == 2) line.optionWord.Assign(value);
    // A run of blanks counts as one gap; if nothing but blanks follows, the position becomes the
    // size and the loop ends.
    position = std::min(text.find_first_not_of(' ', end), text.size());
  }
  line.helpWanted = line.targetGroup.IsBlank() || line.targetGroup == "/?";
  line.tagJump = line.optionWord == "/T" || line.optionWord == "/t";
  return line;
}

}  // namespace karvo
