/*
 * Turns a command line into one command's output and an exit status. Run calls RunCommand, which
 * splits the arguments, settles the separators and the data folder in that order, and hands them
 * by reference to the chosen command. Failures travel as exceptions whose type decides the exit
 * status; a failed write passes through RunCommand to Run, which flushes the output last and has
 * the final word on the status. Results go to out, while notes, warnings and errors go to err, so
 * a script can read out alone.
 */
#include "cli/Cli.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>

#include "Version.h"
#include "cli/Aliases.h"
#include "cli/Batch.h"
#include "cli/Check.h"
#include "cli/Names.h"
#include "cli/Output.h"
#include "cli/Printable.h"
#include "cli/UnitLookup.h"
#include "cli/Value.h"
#include "convert/Calculate.h"
#include "data/DataFolder.h"
#include "data/Options.h"
#include "data/UnitData.h"
#include "data/UserDataFolder.h"
#include "number/Error.h"

namespace quorvan::cli {

namespace {

// Written to out unchanged by --help. The text repeats facts that live in code: the command names
// in RunCommand, the defaults 4 and 10 below, the format names in ParseMode. A change there needs
// the same change here by hand.
constexpr const char* kUsageText =
    "Usage: quorvan-cli [--data DIR] [--locale C] COMMAND [ARGS]\n"
    "\n"
    "Commands:\n"
    "  convert VALUE FROM TO [--dimension NAME]\n"
    "                        [--format auto|scientific|fixed|grouped|saved]\n"
    "                        [--decimals N] [--digits N]\n"
    "                        print VALUE converted from unit FROM to unit TO, as the\n"
    "                        window's result box shows it; VALUE needs a digit, and\n"
    "                        one after an exponent mark ('.' and '5e' are no number).\n"
    "                        The format is auto unless given; fixed and grouped\n"
    "                        take 4 decimals and scientific 10 digits unless\n"
    "                        --decimals or --digits says otherwise, whatever the\n"
    "                        window saved. --format saved takes the format and the\n"
    "                        marked decimals and digits from the data folder, as\n"
    "                        the window starts with them\n"
    "  convert - FROM TO [OPTIONS]\n"
    "                        convert every line of standard input the same way,\n"
    "                        one result a line, streaming; a line that does not\n"
    "                        convert gives an empty line, 'LINE: reason' on\n"
    "                        standard error and exit status 1 at the end (a blank\n"
    "                        line, '-' or '+' gives an empty line only); FROM and\n"
    "                        TO must have one reading, or readings that agree;\n"
    "                        CR LF is read as LF, and a UTF-8 byte-order mark at\n"
    "                        the start is skipped; lines of any length take the\n"
    "                        same memory (the message about one of 64 KiB or\n"
    "                        more quotes its start and gives its length); memory\n"
    "                        that runs out stops the run there, with exit status 1\n"
    "  list [DIMENSION]      list the dimensions, or the units of one dimension\n"
    "  check                 report every data-file line that the readers skip or\n"
    "                        read otherwise than it looks (a separator name cut at\n"
    "                        a comma, a repeated unit or dimension, an overridden\n"
    "                        default mark or option, an AutoCalc or AutoFocus value\n"
    "                        other than Y or N, a key that Save would overwrite),\n"
    "                        every unit file that gives no unit or is saved as\n"
    "                        UTF-16, and every alias line that names no unit or\n"
    "                        several; then, as hints, the words that read\n"
    "                        as two units of a dimension at one step ('mil'), and\n"
    "                        the files of your data folder that were kept although\n"
    "                        a newer shipped version exists (neither changes the\n"
    "                        exit status)\n"
    "  data-folder           print the data folder that the other commands read\n"
    "  names dimensions|units [--dimension NAME]\n"
    "                        print the dimension names, or every name a unit can be\n"
    "                        given by (full names, symbols, aliases), one a line,\n"
    "                        for shell completion\n"
    "\n"
    "Options:\n"
    "  --data DIR            use the data folder DIR instead of the one found below\n"
    "  --locale C            use \".\" as the decimal separator whatever the regional settings\n"
    "  -h, --help            show this help and exit\n"
    "  -V, --version         show the version and exit\n"
    "\n"
    "The data folder is the QuorvanData folder beside the program when there is\n"
    "one. Otherwise it is your own, $XDG_DATA_HOME/quorvan/QuorvanData\n"
    "(~/.local/share/quorvan/QuorvanData when XDG_DATA_HOME is unset), made on\n"
    "first use as a copy of the shipped PREFIX/share/quorvan/QuorvanData beside\n"
    "the program's PREFIX/bin. When the shipped folder is newer, the files you\n"
    "have not changed are brought up to date, new ones are added, the ones you\n"
    "changed only by the window's Save get the newer version with your saved\n"
    "choices, and the ones you changed otherwise are kept. With no usable home\n"
    "folder (HOME unset or not an absolute path to a folder, and no absolute\n"
    "XDG_DATA_HOME), or one that takes no folder, the shipped folder is read as\n"
    "it is.\n"
    "\n"
    "Units are found in steps, strongest first:\n"
    "  1. the exact full name (\"Kilometre (km)\")\n"
    "  2. a symbol, with its case: the text in parentheses or a part of it split\n"
    "     at \" / \" (\"km\"; \"pt DTP\" or \"PostScript\"), blanks not counted\n"
    "     (\"L/100km\"); a name as written (\"Kilometre\", \"mil\" in \"Thou / mil\");\n"
    "     or an alias from the data folder's Aliases.txt (\"feet\", \"ml\", \"degF\").\n"
    "     \"mPa\" never finds MPa.\n"
    "  3. the name ignoring case (\"kilometre\")\n"
    "  4. a spelling by rule: a plural (\"pints\", \"gallons\"), ASCII for the\n"
    "     signs (\"m2\", \"cm^3\", \"ft/s2\", \"uF\", \"kohm\", \"degC\")\n"
    "  5. one word of a qualified symbol (\"PS\" in \"metric PS / CV\")\n"
    "The start of a name is never read as a unit: it lists the units it may\n"
    "mean. To get the unit, give its symbol, its full name, or --dimension.\n"
    "An unknown name gets a hint: the closest unit names and aliases, those of\n"
    "the other name's dimension first.\n"
    "When the names fit several dimensions, the readings that take a name at a\n"
    "weaker step than another dimension does for both names are dropped; \"Number\n"
    "and SI prefixes\" is read only for names no other dimension knows. Every\n"
    "reading left is converted: a result they all share to 15 significant digits\n"
    "is printed; different results, or readings weaker than a name reads\n"
    "elsewhere, are listed on standard error with exit status 2. Choose with\n"
    "--dimension or a fuller name. Where an alias or a symbol word picks one of\n"
    "several units of a name (\"gallon\", \"mpg\"), the answer comes with a line\n"
    "on standard error: read 'mpg' as Miles per gallon (US mpg).\n"
    "Aliases.txt holds one 'alias = unit name [, dimension]' a line; the file is\n"
    "optional and yours to extend; check reports lines that name no unit or\n"
    "several.\n"
    "Exit status: 0 success, 1 a failed conversion, a file error or check findings,\n"
    "2 a usage error, a unit name that is unknown or ambiguous, or readings that\n"
    "differ.\n";

// The precision of --format fixed, grouped and scientific when none is given:
// the entries the shipped lists mark, whatever the data folder's lists say.
constexpr const char* kDefaultDecimals = "4";
// Text rather than a number, because it goes into the same precisionEntry as an entry taken from
// the data folder's list.
constexpr const char* kDefaultDigits = "10";

// A type of its own, so that RunCommand can catch it ahead of the general handler and answer with
// kUsage and the pointer to --help.
struct UsageError : Error {
    using Error::Error;
};

struct Parsed {
    // The command name stands first, so convert with its three arguments makes four entries.
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;  // long name -> value ("" for flags)
};

// Reads the arguments once from left to right. A value option takes its value after '=' or from
// the next argument, and a repeated option keeps the last value. Whether an argument fits the
// command is left to the commands. A lone '-' becomes positional, which Convert reads as standard
// input.
Parsed ParseArguments(const std::vector<std::string>& args) {
    const auto isOneOf = [](const auto& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    Parsed p;
    bool onlyPositional = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Tested before anything else, so that after "--" even "--help" or a second "--" is a
        // plain argument.
        if (onlyPositional) {
            p.positional.push_back(a);
        } else if (a == "--") {
            onlyPositional = true;
        } else if (a == "-h") {
            // Stored under the long name, so one lookup covers both spellings.
            p.options["help"] = "";
        } else if (a == "-V") {
            p.options["version"] = "";
        } else if (a.rfind("--", 0) == 0) {
            // With the dashes gone, "decimals=2" has its '=' at index 8, which gives the name
            // "decimals" and the value "2". The cut is at the first '=', so a value such as a
            // folder name may hold more of them.
            std::string name = a.substr(2), value;
            const size_t eq = name.find('=');
            const bool inlineValue = eq != std::string::npos;
            if (inlineValue) {
                value = name.substr(eq + 1);
                name.erase(eq);
            }
            if (isOneOf(kFlagOptions, name)) {
                // It is the '=' that counts, not the text after it: "--help=" is refused as well.
                if (inlineValue) throw UsageError("option '--" + Printable(name) + "' takes no value");
                p.options[name] = "";
            } else if (isOneOf(kValueOptions, name)) {
                // An empty inline value is still a value: "--data=" gives "" and leaves the next
                // argument alone.
                if (!inlineValue) {
                    if (i + 1 >= args.size()) throw UsageError("option '--" + Printable(name) + "' needs a value");
                    // Advancing i keeps the loop from reading the value again as an argument.
                    // Whatever comes next is taken, even when it starts with dashes.
                    value = args[++i];
                }
                p.options[name] = value;
            } else {
                throw UsageError("unknown option '" + Printable(a) + "'");
            }
        } else {
            // Anything else, "-5" included, is an argument: values may be negative.
            p.positional.push_back(a);
        }
    }
    return p;
}

// An empty optional means that the option was not given. A flag that was given yields an empty
// string, so callers test the optional and not its text.
std::optional<std::string> Option(const Parsed& p, const std::string& name) {
    const auto it = p.options.find(name);
    if (it == p.options.end()) return std::nullopt;
    return it->second;
}

// Ignores the case of ASCII letters. "saved" is no mode of its own and fails here, so Convert has
// to pick it out beforehand; the message names it because a user may give it.
FormatMode ParseMode(const std::string& s) {
    const std::string key = UpperAscii(s);
    if (key == "AUTO") return FormatMode::Auto;
    if (key == "SCIENTIFIC") return FormatMode::Scientific;
    if (key == "FIXED") return FormatMode::Fixed;
    if (key == "GROUPED") return FormatMode::Grouped;
    throw UsageError("unknown format '" + Printable(s) + "' (auto, scientific, fixed, grouped or saved)");
}

// Checks an option's value against lo and hi, both allowed, and gives it back in its shortest
// form. Signs, blanks and decimal marks are refused, since each character has to be an ASCII
// digit.
std::string WholeNumberInRange(const std::string& option, const std::string& value, int lo, int hi) {
    // The limit of three characters keeps the number small enough for std::stoi; it counts leading
    // zeros too, so "0012" is refused although 12 might be in range.
    bool digits = !value.empty() && value.size() <= 3;
    for (char c : value) digits = digits && c >= '0' && c <= '9';
    // The digit test has to come first: std::stoi throws on empty text or on text without a
    // number, and the short circuit keeps such text away from it.
    if (!digits || std::stoi(value) < lo || std::stoi(value) > hi)
        throw UsageError("--" + option + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    // The way through int drops leading zeros, so "04" becomes "4".
    return std::to_string(std::stoi(value));
}

// The text the result box shows for one reading, or the error it raises.
struct ReadingResult {
    // Tells the two meanings of text apart. Where it is false, a list of readings puts "error: "
    // before the text, and a single answer throws it.
    bool shown = false;
    std::string text;  // the result, or the error's message
};

// Runs the whole calculation for one reading. The mode, precision and input come from base, and
// only the two units are replaced, in a copy, because the caller uses the same base for several
// readings.
ReadingResult ConvertReading(const Reading& r, const CalculationRequest& base, const Separators& seps) {
    CalculationRequest req = base;
    req.from = r.dimension->table.units[r.from];
    req.to = r.dimension->table.units[r.to];
    const CalculationOutcome outcome = ComputeCalculation(req, seps);
    switch (outcome.stage) {
        case CalculationStage::Shown: return {true, outcome.display.text};
        case CalculationStage::InputRejected:
            throw Error("'" + Printable(base.input) + "' is not a number (decimal separator '" + seps.decimal + "')");
        // Returned and not thrown, so that one reading's fault does not cut off the list of the
        // others. Rejected input throws instead, as the input is the same for each reading.
        case CalculationStage::Faulted: return {false, outcome.display.fault};
        case CalculationStage::StoppedAtGuard: break;
    }
    // The cases that do not break have returned or thrown, so StoppedAtGuard ends here.
    throw Error("no real unit selected");
}

// Finds the readings of the two unit names, settles the format, then tries the value with each
// reading. Only if the results agree is anything written to out: one result for a single value, or
// a stream of lines for a column. Differing readings are listed on err and give kUsage; other
// failures are thrown for RunCommand to report.
int Convert(const Parsed& p, const Environment& env, const DataPaths& paths, const Separators& seps, std::ostream& out,
            std::ostream& err) {
    if (p.positional.size() != 4) throw UsageError("convert needs VALUE FROM TO");
    const std::string& value = p.positional[1];
    std::vector<std::string> unreadable;
    const std::vector<Dimension> dims = LoadDimensions(paths, seps, Option(p, "dimension"), &unreadable);
    // A warning leaves the exit status alone: the conversion goes on with the dimensions that were
    // returned.
    for (const std::string& warning : unreadable) err << "quorvan-cli: warning: " << Printable(warning) << '\n';
    const Readings found = FindReadings(dims, p.positional[2], p.positional[3], LoadAliases(paths));
    const std::vector<Reading>& readings = found.readings;

    // A script's output must not change when someone saves in the window:
    // the defaults are the CLI's own, and only "saved" takes the window's.
    const std::optional<std::string> format = Option(p, "format");
    // Settled before ParseMode gets the text, as that function would refuse the word.
    const bool saved = format && UpperAscii(*format) == "SAVED";
    FormatMode mode = FormatMode::Auto;
    if (saved)
        mode = LoadOptionsFile(paths, DefaultOptions()).startFormat;
    else if (format)
        mode = ParseMode(*format);

    // The list entry the mode needs: the option, else the fixed default, or
    // with "saved" the data folder's marked entry (without one the window
    // would start in Auto).
    std::string entry;
    // Auto takes no precision, so entry stays empty and neither list is read.
    if (mode != FormatMode::Auto) {
        // Fixed and Grouped share the decimals option and list; Scientific uses the digits.
        const bool decimals = mode != FormatMode::Scientific;
        const std::string option = decimals ? "decimals" : "digits";
        if (auto given = Option(p, option)) {
            // An explicit option comes first, even with --format saved, and then the data folder's
            // list is not loaded.
            entry = decimals ? WholeNumberInRange(option, *given, kDecimalsMin, kDecimalsMax)
                             : WholeNumberInRange(option, *given, kDigitsMin, kDigitsMax);
        } else if (!saved) {
            entry = decimals ? kDefaultDecimals : kDefaultDigits;
        } else {
            const DigitList list = decimals ? LoadDecimalsList(paths, seps) : LoadDigitsList(paths, seps);
            // The list must be known to have items before defaultIndex is used, since an empty
            // list has no entry to point to.
            if (!list.items.empty())
                entry = list.items[static_cast<size_t>(list.defaultIndex)];
            else
                mode = FormatMode::Auto;
        }
    }

    // Shared by all readings and probes: the input is set for each probe, and ConvertReading fills
    // in the units.
    CalculationRequest req;
    req.mode = mode;
    req.precisionEntry = entry;
    // A column is read one way for all its values: the readings must agree,
    // which two values far apart tell (an offset or a power shows in one).
    const bool column = value == "-";
    // One probe would not do: y = x and y = 2x - 1 both give 1 at 1, but -2000 and -4001 at -2E3.
    // A single value needs no probe beyond itself.
    const std::vector<std::string> probes = column ? std::vector<std::string>{"1", "-2E3"} : std::vector<std::string>{value};
    for (const std::string& probe : probes) {
        req.input = probe;
        const InputCheck number = CheckInput(probe, seps);
        // Both tests have to pass before number.value is converted, so bad input is reported ahead
        // of any disagreement between readings.
        if (!number.ok || !HasValueDigits(probe)) throw Error("'" + Printable(probe) + "' is not a number (decimal separator '" + seps.decimal + "')");
        std::vector<ReadingValue> values;
        // Filled in the order of the readings, so that values[i] belongs to readings[i].
        for (const Reading& r : readings) values.push_back(ConvertWithReading(r, number.value, seps));

        // Readings whose results agree are one answer: the question had only
        // one (12 in to cm is 30.48 in Length and Typography).
        if (!Answers(found, values)) {
            // For a column the message names the probe, because the results listed below belong to
            // it and not to a line of the input.
            err << "quorvan-cli: '" << Printable(p.positional[2]) << "' to '" << Printable(p.positional[3])
                << (found.plain ? "' has readings with different results" : "' reads only with a weaker reading of a name")
                << (column ? " (for " + probe + ")" : "") << "; choose one with --dimension or a fuller unit name:\n";
            for (const Reading& r : readings) {
                // Agreement was judged on the converted values; the list shows each result in the
                // format that was asked for.
                const ReadingResult result = ConvertReading(r, req, seps);
                err << "  " << Printable(r.dimension->name) << ": " << Printable(Trim(r.dimension->table.units[r.from].name))
                    << " -> " << Printable(Trim(r.dimension->table.units[r.to].name)) << ": "
                    << (result.shown ? "" : "error: ") << result.text << '\n';
            }
            for (const std::string& line : found.stronger) err << "  " << Printable(line) << '\n';
            // Nothing has gone to out by now, so a script gets no result that it could take for
            // the answer.
            return kUsage;
        }
        if (!column) {
            // As the readings agree, the first stands for all. This relies on FindReadings having
            // returned at least one.
            const ReadingResult result = ConvertReading(readings.front(), req, seps);
            // Thrown before the notes and the result are written, so a fault leaves out empty.
            if (!result.shown) throw Error(result.text);
            for (const std::string& note : found.notes) err << Printable(note) << '\n';
            out << result.text << '\n';
            return kOk;
        }
    }
    // Only a column gets here, as a single value returns from the loop at its first probe. The
    // notes are said once, ahead of the first result.
    for (const std::string& note : found.notes) err << Printable(note) << '\n';
    // The readings agree: the first converts the column.
    BatchConversion c;
    const Unit& from = readings[0].dimension->table.units[readings[0].from];
    const Unit& to = readings[0].dimension->table.units[readings[0].to];
    // The coefficients and the mode setting do not depend on the value, so they are worked out
    // once for the whole column.
    c.from = ConvertCoefficients(from.factor, from.offset, from.power, seps);
    c.to = ConvertCoefficients(to.factor, to.offset, to.power, seps);
    c.setting = ChooseModeSetting(mode, entry);
    c.seps = seps;
    // Checked here because only a column reads the input; a single value works with a null
    // env.input.
    if (!env.input) throw Error("no standard input");
    // The number returned is not passed on: the exit status tells that something failed, not how
    // much.
    return ConvertLines(*env.input, out, err, c) == 0 ? kOk : kFailure;
}

// Without an argument it lists the dimension names, with "* " before the default one. With one it
// lists that dimension's units, name and coefficients parted by tabs, in the order of the table.
int List(const Parsed& p, const DataPaths& paths, const Separators& seps, std::ostream& out) {
    if (p.positional.size() > 2) throw UsageError("list takes at most one DIMENSION");
    if (p.positional.size() == 1) {
        const DimensionList list = LoadDimensionList(paths);
        for (size_t i = 0; i < list.names.size(); ++i)
            out << (static_cast<int>(i) == list.defaultIndex ? "* " : "  ") << list.names[i] << '\n';
        return kOk;
    }
    const std::vector<Dimension> dims = LoadDimensions(paths, seps, p.positional[1]);
    // Relies on LoadDimensions returning at least one dimension for the name it was given.
    const UnitTable& t = dims.front().table;
    for (size_t i = 0; i < t.units.size(); ++i) {
        const Unit& u = t.units[i];
        std::string marks;
        // The row is cast to int, not the default to size_t, so a negative default would match no
        // row. A unit that is both defaults gets both marks.
        if (static_cast<int>(i) == t.defaultFrom) marks += " [default From]";
        if (static_cast<int>(i) == t.defaultTo) marks += " [default To]";
        // A separator row is printed by its name, without the columns for factor, offset and
        // power.
        if (u.IsSeparator())
            out << u.name << marks << '\n';
        else
            out << u.name << '\t' << u.factor << '\t' << u.offset << '\t' << u.power << marks << '\n';
    }
    return kOk;
}

// Parses the whole line first, then answers help and version, then checks the command name, and
// touches the data folder only after that. The handlers at the end turn each failure but a failed
// write into a message and a status.
int RunCommand(const std::vector<std::string>& args, const Environment& env, std::ostream& out, std::ostream& err) {
    try {
        const Parsed p = ParseArguments(args);
        // Comes ahead of the check for a command, so "--help" works alone. An unknown option on
        // the same line has already thrown by now.
        if (Option(p, "help")) {
            out << kUsageText;
            return kOk;
        }
        if (Option(p, "version")) {
            out << "quorvan-cli (Quorvan) " << kVersion << "\n";
            return kOk;
        }
        // A copy, so that --locale changes the separators of this run and leaves the environment
        // as it was.
        Separators seps = env.systemSeparators;
        if (auto loc = Option(p, "locale")) {
            // Only the marks are replaced, while the encoding stays that of the system. The value
            // "system" passes the check and changes nothing.
            if (*loc == "C" || *loc == "POSIX") seps = Separators::From(".", ",", seps.encoding);
            else if (*loc != "system") throw UsageError("--locale takes C or system");
        }
        if (p.positional.empty()) throw UsageError("no command given");
        const std::string& command = p.positional[0];
        // This test guards the end of the function, where whatever has no branch of its own runs
        // as check. A name added here needs its branch too, or it would start the data check.
        static const std::set<std::string> commands = {"convert", "list", "check", "data-folder", "names"};
        if (!commands.count(command)) throw UsageError("unknown command '" + Printable(command) + "'");

        // Known to be wanted only now: resolving may make the user's folder.
        DataFolderChoice folder;
        // A folder given with --data is used directly, so ResolveDataFolder does not run and the
        // user's own folder is neither looked for nor made.
        if (auto given = Option(p, "data"))
            folder.paths = DataPathsForFolder(*given);
        else
            folder = ResolveDataFolder(env.programPath, env.userDataHome);
        const DataPaths& paths = folder.paths;
        // Said beside whatever the command prints: the command itself goes on.
        if (!folder.notice.empty()) err << "quorvan-cli: " << folder.notice << '\n';
        if (!folder.keptNotice.empty()) err << "quorvan-cli: " << folder.keptNotice << '\n';

        if (command == "convert") return Convert(p, env, paths, seps, out, err);
        if (command == "list") return List(p, paths, seps, out);
        if (command == "data-folder") {
            if (p.positional.size() != 1) throw UsageError("data-folder takes no arguments");
            // The path alone goes to out, so that a script can capture it; the remark below goes
            // to err.
            out << paths.dataFolder << '\n';
            // Skipped when a notice was printed above, so that the user gets one message about the
            // folder and not two.
            if (paths.readOnly && folder.notice.empty())
                err << "quorvan-cli: no usable home folder (HOME and XDG_DATA_HOME name none): this is the shipped "
                       "data folder, read as it is; the window's Save cannot write it\n";
            return kOk;
        }
        if (command == "names") {
            // The size is tested first, which makes the reads of positional[1] valid.
            if (p.positional.size() != 2 || (p.positional[1] != "dimensions" && p.positional[1] != "units"))
                throw UsageError("names takes dimensions or units");
            PrintNames(p.positional[1], Option(p, "dimension"), paths, seps, out, err);
            return kOk;
        }
        if (p.positional.size() != 1) throw UsageError("check takes no arguments");
        const size_t findings = CheckDataFolder(paths, seps, out);
        // A kept file is the user's choice, not a fault in the data: it is
        // listed for comparing, and leaves the exit status alone.
        for (const KeptFile& kept : KeptBackFiles(folder))
            out << kept.userFile << ": kept your version; the shipped one is " << kept.shippedFile << '\n';
        return findings == 0 ? kOk : kFailure;
    } catch (const WriteError&) {
        // Has to stand before the handler for std::exception, which would report even a closed
        // pipe; rethrowing keeps closedPipe() readable for Run.
        throw;  // told by Run
    } catch (const UsageError& e) {
        err << "quorvan-cli: " << PrintableLines(e.what()) << "\nTry 'quorvan-cli --help' for more information.\n";
        return kUsage;
    } catch (const NameError& e) {
        // Same status as a usage error, but without the pointer to --help, since the names are at
        // fault and not the form of the command.
        err << "quorvan-cli: " << PrintableLines(e.what()) << '\n';
        return kUsage;
    } catch (const std::exception& e) {
        // Stands last because it takes whatever derives from std::exception, the standard
        // library's own such as std::bad_alloc included.
        err << "quorvan-cli: " << PrintableLines(e.what()) << '\n';
        return kFailure;
    }
}

}  // namespace

// Wraps RunCommand so that its status counts only once the output is out: a command that ended
// with kOk still gives kFailure when the final flush fails, as on a full disk.
int Run(const std::vector<std::string>& args, const Environment& env, std::ostream& out, std::ostream& err) {
    try {
        const int code = RunCommand(args, env, out, err);
        // What is still buffered may fail too: only then is the output known to be whole.
        out.flush();
        // A stream keeps its failed state, so this one test also catches an earlier write that
        // went wrong unnoticed. The exception goes to the handler just below.
        if (!out) throw WriteError("the output stream failed", false);
        return code;
    } catch (const WriteError& e) {
        // A reader that closed the pipe early, as head does, has what it wanted: no message,
        // though the status is still kFailure.
        if (!e.closedPipe()) err << "quorvan-cli: " << e.what() << '\n';
        return kFailure;
    }
}

}  // namespace quorvan::cli
