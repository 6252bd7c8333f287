#include "scan/scan_options.h"

#include <getopt.h>

#include <charconv>
#include <cstdint>
#include <limits>

#include "scan/rules.h"

namespace karvo::scan {
namespace {

enum OptionKey : int {
  kOutputKey = 'o',
  kIncludeKey = 'I',
  kThreadsKey = 'j',
  kFormatKey = 256,
  kMarginsKey,
  kExtKey,
  kIncExtKey,
  kFailOnKey,
  kDisableKey,
  kHelpKey,
  kVersionKey,
};

constexpr option kLongOptions[] = {
    {"format", required_argument, nullptr, kFormatKey},
    {"output", required_argument, nullptr, kOutputKey},
    {"include", required_argument, nullptr, kIncludeKey},
    {"margins", required_argument, nullptr, kMarginsKey},
    {"ext", required_argument, nullptr, kExtKey},
    {"inc-ext", required_argument, nullptr, kIncExtKey},
    {"jobs", required_argument, nullptr, kThreadsKey},
    {"fail-on", required_argument, nullptr, kFailOnKey},
    {"disable", required_argument, nullptr, kDisableKey},
    {"help", no_argument, nullptr, kHelpKey},
    {"version", no_argument, nullptr, kVersionKey},
    {nullptr, 0, nullptr, 0},
};

// ':' first: a missing argument is told apart from an unknown option, and
// getopt itself prints nothing.
constexpr const char* kShortOptions = ":o:I:j:";

struct FormatName {
  std::string_view name;
  OutputFormat format;
};

constexpr FormatName kFormats[] = {
    {"calls", OutputFormat::kCalls},       {"json", OutputFormat::kJson},
    {"warnings", OutputFormat::kWarnings}, {"sarif", OutputFormat::kSarif},
    {"quickfix", OutputFormat::kQuickfix},
};

// getopt names an unknown short option by its letter (it may stand inside a
// group such as -xo); a long one is the word it stopped at.
std::string UnknownOption(char** argv) {
  if (optopt != 0) return std::string("-") + static_cast<char>(optopt);
  return argv[optind - 1];
}

// A whole decimal number from 1 up, or nothing.
std::optional<std::uint32_t> PositiveNumber(std::string_view text) {
  std::uint32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value == 0) return std::nullopt;
  return value;
}

// The comma-separated items of a list; nothing when one is empty.
std::optional<std::vector<std::string>> ListItems(std::string_view list) {
  std::vector<std::string> items;
  for (;;) {
    const std::size_t comma = list.find(',');
    items.emplace_back(list.substr(0, comma));
    if (items.back().empty()) return std::nullopt;
    if (comma == std::string_view::npos) return items;
    list.remove_prefix(comma + 1);
  }
}

// Extensions as --ext and --inc-ext take them: "pli,.inc" is pli and inc.
std::optional<std::vector<std::string>> Extensions(std::string_view list) {
  auto items = ListItems(list);
  if (!items) return std::nullopt;
  for (std::string& item : *items) {
    if (item.front() == '.') item.erase(0, 1);
    if (item.empty()) return std::nullopt;
  }
  return items;
}

// --margins: auto, free, or L,R with 1 <= L <= R.
std::optional<std::string> SetMargins(std::string_view text, ScanSettings& settings) {
  if (text == "auto" || text == "free") {
    settings.margins = text == "auto" ? MarginsChoice::kAuto : MarginsChoice::kFree;
    return std::nullopt;
  }
  const std::size_t comma = text.find(',');
  const auto left = PositiveNumber(text.substr(0, comma));
  const auto right =
      comma == std::string_view::npos ? std::nullopt : PositiveNumber(text.substr(comma + 1));
  if (!left || !right || *left > *right) {
    return "--margins wants auto, free or L,R with 1 <= L <= R, not '" + std::string(text) + "'";
  }
  settings.margins = MarginsChoice::kGiven;
  settings.givenMargins = Margins{*left, *right};
  return std::nullopt;
}

// --disable: rule ids, each one that the scan knows.
std::optional<std::string> DisableRules(std::string_view list, std::vector<std::string>& disabled) {
  const auto rules = ListItems(list);
  if (!rules) return "--disable wants a list of rule ids, such as external-call,dynamic-call";
  for (const std::string& rule : *rules) {
    if (!FindRule(rule)) return "unknown rule '" + rule + "'";
    disabled.push_back(rule);
  }
  return std::nullopt;
}

// What one option, with its argument, makes of the options; a usage error.
std::optional<std::string> TakeOption(int key, std::string_view argument, ScanOptions& options) {
  switch (key) {
    case kFormatKey:
      for (const FormatName& known : kFormats) {
        if (known.name == argument) {
          options.format = known.format;
          return std::nullopt;
        }
      }
      return "unknown format '" + std::string(argument) + "'";
    case kOutputKey:
      options.outputPath = argument;
      if (argument.empty()) return "-o needs a file name";
      return std::nullopt;
    case kIncludeKey:
      if (argument.empty()) return "-I needs a directory";
      options.settings.includeDirectories.emplace_back(argument);
      return std::nullopt;
    case kMarginsKey:
      return SetMargins(argument, options.settings);
    case kExtKey:
    case kIncExtKey: {
      auto extensions = Extensions(argument);
      const char* name = key == kExtKey ? "--ext" : "--inc-ext";
      if (!extensions) return std::string(name) + " wants a list of extensions, such as pli,pl1";
      (key == kExtKey ? options.extensions : options.settings.includeExtensions) = *extensions;
      return std::nullopt;
    }
    case kThreadsKey: {
      const auto threads = PositiveNumber(argument);
      if (!threads)
        return "-j wants a number of threads from 1 up, not '" + std::string(argument) + "'";
      options.threads = *threads;
      return std::nullopt;
    }
    case kFailOnKey:
      if (argument == "warning")
        options.failOn = Level::kWarning;
      else if (argument == "note")
        options.failOn = Level::kNote;
      else
        return "--fail-on wants warning or note, not '" + std::string(argument) + "'";
      return std::nullopt;
    case kDisableKey:
      return DisableRules(argument, options.disabledRules);
  }
  return std::nullopt;
}

}  // namespace

OptionsResult ParseScanOptions(int argc, char** argv) {
  OptionsResult result;
  ScanOptions& options = result.options;
  bool help = false;
  bool version = false;
  optind = 0;  // GNU getopt starts afresh, so that a process can parse twice
  for (int key; (key = getopt_long(argc, argv, kShortOptions, kLongOptions, nullptr)) != -1;) {
    std::optional<std::string> problem;
    if (key == kHelpKey || key == kVersionKey) {
      (key == kHelpKey ? help : version) = true;
    } else if (key == ':') {
      problem = std::string(argv[optind - 1]) + " needs an argument";
    } else if (key == '?') {
      problem = "unknown option " + UnknownOption(argv);
    } else {
      problem = TakeOption(key, optarg, options);
    }
    if (!result.problem) result.problem = std::move(problem);
  }
  if (help || version) {
    options.action = help ? ScanAction::kShowHelp : ScanAction::kShowVersion;
    result.problem.reset();
    return result;
  }
  if (result.problem) return result;
  if (optind == argc) result.problem = "no PATH named";
  options.paths.assign(argv + optind, argv + argc);
  return result;
}

std::string HelpText() {
  return std::string(kUsage) +
         "\n"
         "Reads the PL/I files named, and those found in the directories named, and\n"
         "writes every call site with the procedure it stands in and what it calls.\n"
         "\n"
         "  --format=FORMAT     calls (the default: one line per call site), json,\n"
         "                      warnings (the findings as compiler lines), sarif, quickfix\n"
         "  -o, --output=FILE   write to FILE, replacing it only when complete, instead\n"
         "                      of standard output\n"
         "  -I, --include=DIR   look for %INCLUDE members in DIR too (repeatable)\n"
         "  --margins=MARGINS   auto (the default), free, or L,R: the columns read\n"
         "  --ext=LIST          extensions of the files a directory gives\n"
         "                      (default pli,pl1,plx,pls; case ignored)\n"
         "  --inc-ext=LIST      extensions tried after a member's name\n"
         "                      (default inc,cpy,pli,pl1)\n"
         "  -j, --jobs=N        scan N files at a time (default: the processors)\n"
         "  --fail-on=LEVEL     exit with 1 when a finding of LEVEL (warning or note)\n"
         "                      or worse remains\n"
         "  --disable=RULES     leave out the findings of these rules (comma-separated)\n"
         "  --help              show this help\n"
         "  --version           show the version\n"
         "\n"
         "Exit status: 0 when every file was scanned; 1 with --fail-on, when a finding\n"
         "of that level or worse remains; 2 for a usage error, or a file that could not\n"
         "be read or is not text.\n";
}

std::string VersionText() { return std::string("karvo-scan ") + KARVO_VERSION + "\n"; }

}  // namespace karvo::scan
