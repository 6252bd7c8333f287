/*
 * Turns the command line into ScanOptions or one usage problem, and holds the help and version
 * texts. ParseScanOptions runs getopt_long over the words and hands options with an argument to
 * TakeOption, which checks the argument and stores it. The first problem is kept while the
 * remaining options are still read, because --help or --version anywhere among them overrules it.
 * Then the paths are taken, and the check for the chosen action tells whether the options go
 * together. The state of getopt is global (optind, optopt, optarg), so two threads must not parse
 * at once.
 */
#include "scan/scan_options.h"

#include <getopt.h>

#include <charconv>
#include <cstdint>
#include <limits>

#include "scan/rules.h"

namespace karvo::scan {
namespace {

// An option with a short form has its letter as key, so that -o and --output arrive as the same
// value. The others count up from 256, beyond any letter and beyond the ':' and '?' that getopt
// returns for errors.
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
  kMaxNodesKey,
  kCallersKey,
  kCalleesKey,
  kDepthKey,
  kDiffKey,
  kExplainKey,
  kHelpKey,
  kVersionKey,
};

// With a null flag, getopt_long returns the last field of the entry. It also takes a shortened
// name that fits only one entry, such as --form, so a new entry can make a short form ambiguous
// that worked before. The entry of zeros ends the table.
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
    {"max-nodes", required_argument, nullptr, kMaxNodesKey},
    {"callers", required_argument, nullptr, kCallersKey},
    {"callees", required_argument, nullptr, kCalleesKey},
    {"depth", required_argument, nullptr, kDepthKey},
    {"diff", no_argument, nullptr, kDiffKey},
    {"explain", required_argument, nullptr, kExplainKey},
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

// Read both ways: from name to format for --format, and from format to name for the problems of
// --diff and --explain. A format left out here could not be chosen.
constexpr FormatName kFormats[] = {
    {"calls", OutputFormat::kCalls},       {"json", OutputFormat::kJson},
    {"warnings", OutputFormat::kWarnings}, {"sarif", OutputFormat::kSarif},
    {"quickfix", OutputFormat::kQuickfix}, {"html", OutputFormat::kHtml},
    {"dot", OutputFormat::kDot},
};

std::string FormatNameOf(OutputFormat format) {
  for (const FormatName& known : kFormats) {
    if (known.format == format) return std::string(known.name);
  }
  return "that format";
}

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
  // from_chars takes no leading space and no sign, and reports a number above 4294967295 as an
  // error. In "4x" it stops at the x, short of the end, so the whole text is refused.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value == 0) return std::nullopt;
  return value;
}

// The comma-separated items of a list; nothing when one is empty.
std::optional<std::vector<std::string>> ListItems(std::string_view list) {
  std::vector<std::string> items;
  for (;;) {
    // Without a comma, find gives npos and substr takes all that is left, the last item. In "a,b"
    // the first turn takes a and leaves "b". In "a," it leaves an empty rest, which the next turn
    // refuses, as it does an empty list.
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
    // front needs an item that is not empty, which ListItems has made sure of. Only one dot is
    // dropped, and an item that was nothing but that dot is refused below.
    if (item.front() == '.') item.erase(0, 1);
    if (item.empty()) return std::nullopt;
  }
  return items;
}

// --disable: rule ids, each one that the scan knows.
std::optional<std::string> DisableRules(std::string_view list, std::vector<std::string>& disabled) {
  const auto rules = ListItems(list);
  if (!rules) return "--disable wants a list of rule ids, such as external-call,dynamic-call";
  for (const std::string& rule : *rules) {
    // Rules named before an unknown one have already been added by then; the problem returned
    // keeps the options from being used. A repeated --disable adds to the list.
    if (!FindRule(rule)) return "unknown rule '" + rule + "'";
    disabled.push_back(rule);
  }
  return std::nullopt;
}

// What one option, with its argument, makes of the options; a usage error.
std::optional<std::string> TakeOption(int key, std::string_view argument, ScanOptions& options) {
  // Sees only options that take an argument, which may still be empty, as in --output=. When an
  // option is repeated, the last one wins for single values such as the format, while include
  // directories, disabled rules, callers and callees gather.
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
      // The list given takes the place of the one held before, so a second --ext does not add to
      // the first.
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
      // failOn is set only when the option is given; --diff and --explain rely on that to refuse
      // it.
      if (argument == "warning")
        options.failOn = Level::kWarning;
      else if (argument == "note")
        options.failOn = Level::kNote;
      else
        return "--fail-on wants warning or note, not '" + std::string(argument) + "'";
      return std::nullopt;
    case kDisableKey:
      return DisableRules(argument, options.disabledRules);
    case kMaxNodesKey: {
      const auto nodes = PositiveNumber(argument);
      if (!nodes) {
        return "--max-nodes wants a number from 1 up, not '" + std::string(argument) + "'";
      }
      options.maxNodes = *nodes;
      return std::nullopt;
    }
    case kCallersKey:
    case kCalleesKey:
      if (argument.empty())
        return std::string(key == kCallersKey ? "--callers" : "--callees") + " needs a name";
      (key == kCallersKey ? options.questions.callers : options.questions.callees)
          .emplace_back(argument);
      return std::nullopt;
    case kExplainKey:
      if (argument.empty()) return "--explain needs a report";
      // Catches --diff before --explain; the other order is caught in ParseScanOptions, where
      // --diff is handled.
      if (options.action == ScanAction::kDiff) return "--explain and --diff do not go together";
      options.action = ScanAction::kExplain;
      options.explainedReport = argument;
      return std::nullopt;
    case kDepthKey:
      // An argument that is no number leaves depth empty, which the next line turns into a
      // problem. As 0 is refused too, an empty depth can only mean that no limit was asked for.
      options.questions.depth = PositiveNumber(argument);
      if (!options.questions.depth) {
        return "--depth wants a number of steps from 1 up, not '" + std::string(argument) + "'";
      }
      return std::nullopt;
  }
  return std::nullopt;
}

// What the options of a scan cannot be together.
std::optional<std::string> ScanProblem(const ScanOptions& options) {
  if (options.paths.empty()) return "no PATH named";
  // A depth limits how far calls are followed from a name, so it has no use without one.
  if (options.questions.depth && !options.questions.Asked()) {
    return "--depth wants --callers or --callees";
  }
  return std::nullopt;
}

// What --diff cannot take: it reads two saved graphs and writes lines or JSON.
std::optional<std::string> DiffProblem(const ScanOptions& options) {
  // The count must be exact: the two are told apart by their order alone, the old graph first.
  if (options.paths.size() != 2) return "--diff wants two files, the old graph and the new";
  if (options.format != OutputFormat::kCalls && options.format != OutputFormat::kJson) {
    return "--diff writes calls or json, not " + FormatNameOf(options.format);
  }
  // Depth is tested by itself as well, so that --depth without a name is refused here too.
  if (options.questions.Asked() || options.questions.depth) {
    return "--callers, --callees and --depth ask a scan, not --diff";
  }
  if (options.failOn) return "--fail-on belongs to a scan, not to --diff";
  return std::nullopt;
}

// What --explain cannot take: it writes notes on the report.
std::optional<std::string> ExplainProblem(const ScanOptions& options) {
  if (options.paths.empty()) return "--explain wants the PATHs of the report's sources";
  // An explicit --format=calls passes, since it is the default and cannot be told from no --format
  // at all.
  if (options.format != OutputFormat::kCalls) {
    return "--explain writes notes, not " + FormatNameOf(options.format);
  }
  if (options.questions.Asked() || options.questions.depth) {
    return "--callers, --callees and --depth ask a scan, not --explain";
  }
  if (options.failOn) return "--fail-on belongs to a scan, not to --explain";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> SetMargins(std::string_view text, ScanSettings& settings) {
  if (text == "auto" || text == "free") {
    settings.margins = text == "auto" ? MarginsChoice::kAuto : MarginsChoice::kFree;
    return std::nullopt;
  }
  const std::size_t comma = text.find(',');
  // "2,72" gives 2 and 72. Without a comma, left is read from the whole text but right stays
  // empty, so a lone "72" is refused. In "2,72,80" the right part is "72,80", which is no whole
  // number.
  const auto left = PositiveNumber(text.substr(0, comma));
  const auto right =
      comma == std::string_view::npos ? std::nullopt : PositiveNumber(text.substr(comma + 1));
  // The settings are changed only after this check, so a refused text leaves them as they were.
  // Equal columns pass.
  if (!left || !right || *left > *right) {
    return "--margins wants auto, free or L,R with 1 <= L <= R, not '" + std::string(text) + "'";
  }
  settings.margins = MarginsChoice::kGiven;
  settings.givenMargins = Margins{*left, *right};
  return std::nullopt;
}

OptionsResult ParseScanOptions(int argc, char** argv) {
  OptionsResult result;
  ScanOptions& options = result.options;
  // Kept apart from options.action, so that a --diff or --explain that follows cannot undo a
  // request for help.
  bool help = false;
  bool version = false;
  optind = 0;  // GNU getopt starts afresh, so that a process can parse twice
  // GNU getopt moves the words that are not options to the end of argv as it goes, so paths may
  // stand between options; the caller's argv can be in another order afterwards.
  for (int key; (key = getopt_long(argc, argv, kShortOptions, kLongOptions, nullptr)) != -1;) {
    std::optional<std::string> problem;
    if (key == kHelpKey || key == kVersionKey) {
      (key == kHelpKey ? help : version) = true;
    } else if (key == kDiffKey) {
      // The counterpart of the check in TakeOption, for --explain before --diff.
      if (options.action == ScanAction::kExplain) {
        problem = "--explain and --diff do not go together";
      }
      options.action = ScanAction::kDiff;
    } else if (key == ':') {
      problem = std::string(argv[optind - 1]) + " needs an argument";
    } else if (key == '?') {
      problem = "unknown option " + UnknownOption(argv);
    } else {
      // optarg is null for an option without an argument, and a string_view must not be made from
      // null. Such options therefore need a branch of their own above, as --help, --version and
      // --diff have.
      problem = TakeOption(key, optarg, options);
    }
    // Only the first problem is kept; the loop goes on, in case --help or --version still comes.
    if (!result.problem) result.problem = std::move(problem);
  }
  // Any problem found so far is dropped, so a wrong option next to --help still shows the help. Of
  // the two, help goes before version. No paths are needed, as the checks below are not reached.
  if (help || version) {
    options.action = help ? ScanAction::kShowHelp : ScanAction::kShowVersion;
    result.problem.reset();
    return result;
  }
  // Must come before the checks: they assign result.problem and could replace a problem with none.
  if (result.problem) return result;
  // After the loop optind is the index of the first word that is not an option. A "--" ends the
  // options, so that a path behind it may begin with a dash.
  options.paths.assign(argv + optind, argv + argc);
  // One check runs, chosen by the action, and only now, as it needs the paths and the options in
  // their final state.
  if (options.action == ScanAction::kDiff) {
    result.problem = DiffProblem(options);
  } else if (options.action == ScanAction::kExplain) {
    result.problem = ExplainProblem(options);
  } else {
    result.problem = ScanProblem(options);
  }
  return result;
}

// The usage line comes from kUsage, the rest is written out here. The options, formats and bounds
// it names repeat the tables and checks above, and nothing ties them together, so a change there
// must be made here by hand.
std::string HelpText() {
  return std::string(kUsage) +
         "\n"
         "       karvo-scan --diff [--format=calls|json] [-o FILE] OLD.json NEW.json\n"
         "       karvo-scan --explain=REPORT.XRF [-o FILE] PATH...\n"
         "Reads the PL/I files named, and those found in the directories named, and\n"
         "writes every call site with the procedure it stands in and what it calls.\n"
         "\n"
         "  --format=FORMAT     calls (the default: one line per call site), json,\n"
         "                      warnings (the findings as compiler lines), sarif, quickfix,\n"
         "                      html (a page: the call matrix, every call site a click\n"
         "                      away), dot (a Graphviz graph of the procedures)\n"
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
         "  --max-nodes=N       write no dot graph of more than N nodes (default 500)\n"
         "  --callers=NAME      only the calls that reach NAME, with their distance\n"
         "                      (repeatable; names case-blind)\n"
         "  --callees=NAME      only the calls that NAME reaches, with their distance\n"
         "                      (repeatable)\n"
         "  --depth=N           follow the calls N steps at most (default: all the way)\n"
         "  --help              show this help\n"
         "  --version           show the version\n"
         "\n"
         "With --diff, compares two graphs saved with --format=json: procedures and\n"
         "calls added and removed, and calls counted otherwise.\n"
         "With --explain, tells where karvo's report REPORT.XRF of the sources in the\n"
         "PATHs misreads them, one note per difference from the graph.\n"
         "\n"
         "Exit status: 0 when every file was scanned; 1 with --fail-on, when a finding\n"
         "of that level or worse remains, or when --callers or --callees names nothing\n"
         "of the graph; 2 for a usage error, a file that could not be read or is not\n"
         "text, or a dot graph of more than --max-nodes nodes. With --diff: 0 when the\n"
         "graphs are the same, 1 when they differ, 2 when one cannot be read. With\n"
         "--explain: 0, or 2 when the report or a source cannot be read.\n";
}

// Ends with a line break, as HelpText does, so that it can be written out as it is. KARVO_VERSION
// is added to a string and must therefore be text, not a bare number.
std::string VersionText() { return std::string("karvo-scan ") + KARVO_VERSION + "\n"; }

}  // namespace karvo::scan
