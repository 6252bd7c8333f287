#include "view/view_options.h"

#include <getopt.h>

#include "view/formats.h"

namespace karvo::view {
namespace {

enum OptionKey : int { kFormatKey = 'f', kOutputKey = 'o', kHelpKey = 'h', kVersionKey = 'V' };

constexpr option kLongOptions[] = {
    {"format", required_argument, nullptr, kFormatKey},
    {"output", required_argument, nullptr, kOutputKey},
    {"help", no_argument, nullptr, kHelpKey},
    {"version", no_argument, nullptr, kVersionKey},
    {nullptr, 0, nullptr, 0},
};

// ':' first: a missing argument is told apart from an unknown option, and
// getopt itself prints nothing.
constexpr const char* kShortOptions = ":o:";

Problem Usage(std::string message) { return Problem{std::move(message)}; }

// getopt names an unknown short option by its letter (it may stand inside a
// group such as -xo); a long one is the word it stopped at.
std::string UnknownOption(char** argv) {
  if (optopt != 0) return std::string("-") + static_cast<char>(optopt);
  return argv[optind - 1];
}

}  // namespace

OptionsResult ParseViewOptions(int argc, char** argv) {
  OptionsResult result;
  ViewOptions& options = result.options;
  std::string_view format = kDefaultFormat;
  bool help = false;
  bool version = false;
  optind = 0;  // GNU getopt starts afresh, so that a process can parse twice
  for (int key; (key = getopt_long(argc, argv, kShortOptions, kLongOptions, nullptr)) != -1;) {
    switch (key) {
      case kFormatKey:
        format = optarg;
        break;
      case kOutputKey:
        options.outputPath = optarg;
        if (options.outputPath.empty()) result.problem = Usage("-o needs a file name");
        break;
      case kHelpKey:
        help = true;
        break;
      case kVersionKey:
        version = true;
        break;
      case ':':
        result.problem = Usage(std::string(argv[optind - 1]) + " needs an argument");
        break;
      default:
        result.problem = Usage("unknown option " + UnknownOption(argv));
        break;
    }
    if (result.problem) return result;
  }
  if (help || version) {
    options.action = help ? ViewAction::kShowHelp : ViewAction::kShowVersion;
    return result;
  }
  options.writer = FindFormat(format);
  if (options.writer == nullptr) {
    result.problem = Usage("unknown format '" + std::string(format) + "'");
  } else if (optind == argc) {
    result.problem = Usage("no report named");
  } else if (optind + 1 < argc) {
    result.problem = Usage("one report at a time");
  } else {
    options.reportPath = argv[optind];
  }
  return result;
}

std::string HelpText() {
  return std::string(kUsage) +
         "\n"
         "Shows an .XRF report of karvo as a web page (html, the default), a Graphviz\n"
         "graph (dot), one JSON object (json) or an editor's jump list (quickfix, for a\n"
         "report written with /T).\n"
         "\n"
         "  --format=FORMAT    html, dot, json or quickfix\n"
         "  -o, --output=FILE  write to FILE, replacing it only when complete, instead\n"
         "                     of standard output\n"
         "  --help             show this help\n"
         "  --version          show the version\n"
         "\n"
         "Exit status: 0 when the report was shown, 2 otherwise.\n";
}

std::string VersionText() { return std::string("karvo-view ") + KARVO_VERSION + "\n"; }

}  // namespace karvo::view
