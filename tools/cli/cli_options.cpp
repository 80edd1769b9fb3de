/*
 * Turns the argument list into exactly one outcome: options to run with, a request for help or the
 * version, or the reason for refusal. A first pass looks only for help and version, so these win
 * over mistakes elsewhere on the line. A second pass sorts the rest into files and options,
 * offering each option to the selection parser before the command's own. What a command requires
 * is checked last, so options and files may come in any order after the command.
 */
#include "cli_options.h"

#include <string_view>

#include "writers/icon_set.h"
#include "writers/icon_set_sides.h"

namespace glyph::cli {
namespace {

std::optional<Command> CommandNamed(std::string_view name) {
  if (name == "list") return Command::List;
  if (name == "save-all") return Command::SaveAll;
  if (name == "save-grouped") return Command::SaveGrouped;
  if (name == "save-one-file") return Command::SaveOneFile;
  return std::nullopt;
}

std::optional<DisplayFilter> FilterNamed(std::string_view name) {
  if (name == "all") return DisplayFilter::AllImages;
  if (name == "standard") return DisplayFilter::StandardIconsOnly;
  if (name == "icons") return DisplayFilter::IconsOnly;
  if (name == "bitmaps") return DisplayFilter::BitmapsOnly;
  if (name == "cursors") return DisplayFilter::CursorsOnly;
  return std::nullopt;
}

std::optional<BatchNames> NamesNamed(std::string_view name) {
  if (name == "numbers") return BatchNames::Numbers;
  if (name == "source") return BatchNames::Source;
  return std::nullopt;
}

// Gates --folder, --prefix, --create and --names, and also decides which commands must be given
// --folder.
bool TakesFolder(Command command) { return command == Command::SaveAll || command == Command::SaveGrouped; }

// Leaves result.options unset, which together with the error text marks the refusal.
ParseResult Refuse(std::string why) {
  ParseResult result;
  result.error = std::move(why);
  return result;
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") break;
    // This pass does not know which options take values, so "save-all --folder --help" shows help
    // too. The address test below asks whether arg is the first argument; if the first argument
    // names no command, helpFor stays unset.
    if (arg == "--help" || arg == "-h") {
      ParseResult result;
      result.help = true;
      // After a command, that command's help alone.
      if (&arg != &args.front()) result.helpFor = CommandNamed(args.front());
      return result;
    }
    if (arg == "--version") {
      ParseResult result;
      result.version = true;
      return result;
    }
  }
  if (args.empty()) return Refuse("no command given");
  const std::optional<Command> command = CommandNamed(args.front());
  if (!command) return Refuse("unknown command: " + args.front());

  Options options;
  options.command = *command;
  bool optionsEnded = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and an empty argument count as files. As optionsEnded is tested first, a second
    // "--" is a file as well.
    if (optionsEnded || arg.empty() || arg.front() != '-' || arg == "-") {
      options.files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // Options with a value take it from "--name=value" or from the next argument.
    std::string name = arg;
    // Kept optional so that "--folder=" (an empty value) differs from "--folder" (none yet).
    std::optional<std::string> value;
    // Splits at the first '=' only: "--prefix=a=b" gives the value "a=b".
    if (const size_t eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    // The branches below dereference value unchecked, so an option that reads it must be listed
    // here. The command plays no part yet: "list --folder x" takes x as the value and is then
    // refused by the last branch.
    const bool wantsValue = name == "--filter" || name == "--folder" || name == "--prefix" ||
                            name == "--output" || name == "--format" || name == "--names" ||
                            name == "--sizes" || SelectionOptionWantsValue(name);
    if (wantsValue && !value) {
      if (i + 1 >= args.size()) return Refuse("option " + name + " needs a value");
      // The next argument is taken whatever it looks like, so "--prefix -x" sets the prefix "-x";
      // the increment keeps the loop from reading it again.
      value = args[++i];
    } else if (!wantsValue && value) {
      return Refuse("option " + name + " takes no value");
    }
    std::string why;
    // An empty result means the option is not a selection option and the chain goes on; false
    // means it is one, but with a value refused for the reason in why.
    if (const std::optional<bool> taken = TakeSelectionOption(options.selection, name, value.value_or(""),
                                                              why)) {
      if (!*taken) return Refuse(why);
    } else if (name == "--filter") {
      options.filter = FilterNamed(*value);
      if (!options.filter) return Refuse("unknown filter: " + *value);
    } else if (name == "--bitmaps-to-icons") {
      options.bitmapsToIcons = true;
    } else if (name == "--folder" && TakesFolder(*command)) {
      options.folder = *value;
    } else if (name == "--prefix" && TakesFolder(*command)) {
      // A prefix names files; a '/' would put them outside the folder.
      if (value->find('/') != std::string::npos) return Refuse("a prefix cannot contain '/': " + *value);
      options.prefix = *value;
    } else if (name == "--create" && TakesFolder(*command)) {
      options.create = true;
    } else if (name == "--names" && TakesFolder(*command)) {
      const std::optional<BatchNames> names = NamesNamed(*value);
      if (!names) return Refuse("unknown --names: " + *value + " (numbers or source)");
      options.names = *names;
    } else if (name == "--json" && *command == Command::List) {
      options.json = true;
    } else if (name == "--output" && *command == Command::SaveOneFile) {
      options.output = *value;
    } else if (name == "--sizes" && *command == Command::SaveOneFile) {
      // An empty list is the failure signal here, unlike the optionals of the other lookups.
      options.iconSetSides = IconSetSidesNamed(*value);
      if (options.iconSetSides.empty()) {
        return Refuse("unsound --sizes: " + *value + " (sides from 1 to " + std::to_string(kMaxIconSetSide) +
                      " separated by commas, as 16,32,48,256)");
      }
    } else if (name == "--format" && *command == Command::SaveAll) {
      const std::optional<OutputFormat> format = OutputFormatNamed(*value);
      if (!format) return Refuse("unknown format: " + *value);
      options.format = *format;
    } else if (name == "--png-icons" && *command != Command::List) {
      options.pngIcons = true;
    } else if (name == "--quiet" && *command != Command::List) {
      options.quiet = true;
    } else {
      // Reached by unknown options and by those of another command alike: "list --quiet" ends
      // here.
      return Refuse("option " + name + " is not known to " + args.front());
    }
  }
  // Tests whether the option was given, not its text, so an empty "--folder=" passes.
  if (TakesFolder(*command) && !options.folder) return Refuse(args.front() + " needs --folder");
  if (*command == Command::SaveOneFile && !options.output) {
    return Refuse("save-one-file needs --output");
  }
  if (options.files.empty()) return Refuse("no FILE given");
  ParseResult result;
  result.options = std::move(options);
  return result;
}

}  // namespace glyph::cli
