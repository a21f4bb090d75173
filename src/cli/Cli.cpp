#include "cli/Cli.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>

#include "Version.h"
#include "cli/Check.h"
#include "convert/Calculate.h"
#include "data/DataFolder.h"
#include "data/Options.h"
#include "data/UnitData.h"
#include "text/Error.h"

namespace quorvan::cli {

namespace {

constexpr const char* kUsageText =
    "Usage: quorvan-cli [--data DIR] [--locale C] COMMAND [ARGS]\n"
    "\n"
    "Commands:\n"
    "  convert VALUE FROM TO [--dimension NAME] [--format auto|scientific|fixed|grouped]\n"
    "                        [--decimals N] [--digits N]\n"
    "                        print VALUE converted from unit FROM to unit TO, as the\n"
    "                        window's result box shows it\n"
    "  list [DIMENSION]      list the dimensions, or the units of one dimension\n"
    "  check                 report every data-file line that the readers skip or\n"
    "                        read otherwise than it looks (a separator name cut at\n"
    "                        a comma, a repeated unit, an overridden default mark)\n"
    "\n"
    "Options:\n"
    "  --data DIR            use the data folder DIR instead of the one beside the program\n"
    "  --locale C            use \".\" as the decimal separator whatever the regional settings\n"
    "  -h, --help            show this help and exit\n"
    "  -V, --version         show the version and exit\n"
    "\n"
    "Units are found by exact name, then ignoring case, then by the symbol in\n"
    "parentheses (\"km\" for \"Kilometre (km)\"), then by a unique prefix.\n"
    "Exit status: 0 success, 1 a failed conversion, a file error or check findings,\n"
    "2 a usage error or a unit name that is unknown or ambiguous.\n";

struct UsageError : Error {
    using Error::Error;
};
// A name that is unknown or ambiguous: its own exit code.
struct NameError : Error {
    using Error::Error;
};

struct Parsed {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;  // long name -> value ("" for flags)
};

Parsed ParseArguments(const std::vector<std::string>& args) {
    static const std::set<std::string> withValue = {"data", "locale", "dimension", "format", "decimals", "digits"};
    static const std::set<std::string> flags = {"help", "version"};
    Parsed p;
    bool onlyPositional = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (onlyPositional) {
            p.positional.push_back(a);
        } else if (a == "--") {
            onlyPositional = true;
        } else if (a == "-h") {
            p.options["help"] = "";
        } else if (a == "-V") {
            p.options["version"] = "";
        } else if (a.rfind("--", 0) == 0) {
            std::string name = a.substr(2), value;
            const size_t eq = name.find('=');
            const bool inlineValue = eq != std::string::npos;
            if (inlineValue) {
                value = name.substr(eq + 1);
                name.erase(eq);
            }
            if (flags.count(name)) {
                if (inlineValue) throw UsageError("option '--" + name + "' takes no value");
                p.options[name] = "";
            } else if (withValue.count(name)) {
                if (!inlineValue) {
                    if (i + 1 >= args.size()) throw UsageError("option '--" + name + "' needs a value");
                    value = args[++i];
                }
                p.options[name] = value;
            } else {
                throw UsageError("unknown option '" + a + "'");
            }
        } else {
            // Anything else, "-5" included, is an argument: values may be negative.
            p.positional.push_back(a);
        }
    }
    return p;
}

std::optional<std::string> Option(const Parsed& p, const std::string& name) {
    const auto it = p.options.find(name);
    if (it == p.options.end()) return std::nullopt;
    return it->second;
}

size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diag = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

struct Dimension {
    Text name;
    UnitTable table;
};

// Loads the unit tables of the named dimension, or of every dimension whose
// unit file can be read when no name is given.
std::vector<Dimension> LoadDimensions(const DataPaths& paths, const Separators& seps,
                                      const std::optional<std::string>& wanted) {
    const DimensionList list = LoadDimensionList(paths);
    std::vector<Dimension> dims;
    if (wanted) {
        std::vector<size_t> hits;
        for (size_t i = 0; i < list.names.size(); ++i)
            if (list.names[i] == *wanted) hits = {i};
        if (hits.empty())
            for (size_t i = 0; i < list.names.size(); ++i)
                if (UpperAscii(Trim(list.names[i])) == UpperAscii(*wanted)) hits.push_back(i);
        if (hits.size() != 1) {
            std::string msg = hits.empty() ? "unknown dimension '" + *wanted + "'" : "ambiguous dimension '" + *wanted + "'";
            throw NameError(msg);
        }
        dims.push_back({list.names[hits[0]], LoadUnitFile(paths, list.names[hits[0]], list.files[hits[0]], seps)});
        return dims;
    }
    for (size_t i = 0; i < list.names.size(); ++i) {
        if (StartsWith(list.names[i], '-')) continue;
        try {
            dims.push_back({list.names[i], LoadUnitFile(paths, list.names[i], list.files[i], seps)});
        } catch (const Error&) {
            // A dimension without a readable unit file offers no units; `check` reports it.
        }
    }
    return dims;
}

// "Kilometre (km)" is known as "Kilometre" and as "km" too.
struct NameParts {
    std::string base, symbol;
};
NameParts SplitName(const std::string& name) {
    NameParts p{name, ""};
    if (name.size() > 2 && name.back() == ')') {
        const size_t open = name.rfind('(');
        if (open != std::string::npos && open > 0) {
            p.symbol = Trim(name.substr(open + 1, name.size() - open - 2));
            p.base = Trim(name.substr(0, open));
        }
    }
    return p;
}

// Lower tiers win: 0 exact name, 1 name ignoring case, 2 exact symbol,
// 3 name without its symbol ignoring case, 4 symbol ignoring case,
// 5 prefix ignoring case; -1 none.
struct Match {
    int tier = -1;
    std::vector<size_t> units;
};

Match MatchUnit(const UnitTable& table, const std::string& name) {
    Match m;
    const std::string key = UpperAscii(name);
    for (int tier = 0; tier < 6 && m.units.empty(); ++tier) {
        for (size_t i = 0; i < table.units.size(); ++i) {
            const Unit& u = table.units[i];
            if (!IsRealUnitName(u.name)) continue;
            const std::string un = Trim(u.name);
            const NameParts parts = SplitName(un);
            bool hit = false;
            switch (tier) {
                case 0: hit = un == name; break;
                case 1: hit = UpperAscii(un) == key; break;
                case 2: hit = !parts.symbol.empty() && parts.symbol == name; break;
                case 3: hit = UpperAscii(parts.base) == key; break;
                case 4: hit = !parts.symbol.empty() && UpperAscii(parts.symbol) == key; break;
                default: hit = UpperAscii(un).rfind(key, 0) == 0; break;
            }
            if (hit) m.units.push_back(i);
        }
        if (!m.units.empty()) m.tier = tier;
    }
    return m;
}

// The edit distance costs the product of the two lengths: names are compared
// by their first characters only, which is all a hint about a typo needs, so
// that a name of thousands of characters costs no more than a short one.
constexpr size_t kComparedCharacters = 64;
std::string HintKey(const std::string& s) { return UpperAscii(s.substr(0, kComparedCharacters)); }

std::string Closest(const std::vector<Dimension>& dims, const std::string& name) {
    std::vector<std::pair<size_t, std::string>> scored;
    const std::string key = HintKey(name);
    for (const auto& d : dims)
        for (const auto& u : d.table.units)
            if (IsRealUnitName(u.name))
            {
                const std::string un = Trim(u.name);
                const NameParts parts = SplitName(un);
                size_t dist = std::min(EditDistance(HintKey(un), key), EditDistance(HintKey(parts.base), key));
                if (!parts.symbol.empty()) dist = std::min(dist, EditDistance(HintKey(parts.symbol), key));
                scored.emplace_back(dist, un + " (" + d.name + ")");
            }
    std::sort(scored.begin(), scored.end());
    std::string list;
    for (size_t i = 0; i < scored.size() && i < 5; ++i) list += (i ? ", " : "") + scored[i].second;
    return list;
}

struct Resolved {
    const Dimension* dimension = nullptr;
    size_t from = 0, to = 0;
};

Resolved ResolveUnits(const std::vector<Dimension>& dims, const std::string& from, const std::string& to) {
    // The best dimension is the one where both names match at the lowest tiers.
    int bestScore = 1 << 30;
    std::vector<Resolved> best;
    std::vector<std::string> ambiguousNotes;
    for (const auto& d : dims) {
        const Match f = MatchUnit(d.table, from), t = MatchUnit(d.table, to);
        if (f.units.empty() || t.units.empty()) continue;
        if (f.units.size() > 1 || t.units.size() > 1) {
            const Match& amb = f.units.size() > 1 ? f : t;
            std::string names;
            for (size_t i = 0; i < amb.units.size() && i < 8; ++i) names += (i ? ", " : "") + Trim(d.table.units[amb.units[i]].name);
            ambiguousNotes.push_back(d.name + ": " + names);
            continue;
        }
        const int score = f.tier + t.tier;
        if (score < bestScore) {
            bestScore = score;
            best.clear();
        }
        if (score == bestScore) best.push_back({&d, f.units[0], t.units[0]});
    }
    if (best.size() == 1) return best[0];
    if (best.size() > 1) {
        std::string names;
        for (const auto& r : best) names += (names.empty() ? "" : ", ") + r.dimension->name;
        throw NameError("'" + from + "' and '" + to + "' exist in several dimensions (" + names +
                        "); choose one with --dimension");
    }
    if (!ambiguousNotes.empty()) {
        std::string notes;
        for (const auto& n : ambiguousNotes) notes += "\n  " + n;
        throw NameError("ambiguous unit name; candidates:" + notes);
    }
    for (const std::string& name : {from, to}) {
        bool found = false;
        for (const auto& d : dims) found = found || !MatchUnit(d.table, name).units.empty();
        if (!found) throw NameError("unknown unit '" + name + "'; closest: " + Closest(dims, name));
    }
    throw NameError("no dimension holds both '" + from + "' and '" + to + "'");
}

FormatMode ParseMode(const std::string& s) {
    const std::string key = UpperAscii(s);
    if (key == "AUTO") return FormatMode::Auto;
    if (key == "SCIENTIFIC") return FormatMode::Scientific;
    if (key == "FIXED") return FormatMode::Fixed;
    if (key == "GROUPED") return FormatMode::Grouped;
    throw UsageError("unknown format '" + s + "' (auto, scientific, fixed or grouped)");
}

std::string WholeNumberInRange(const std::string& option, const std::string& value, int lo, int hi) {
    bool digits = !value.empty() && value.size() <= 3;
    for (char c : value) digits = digits && c >= '0' && c <= '9';
    if (!digits || std::stoi(value) < lo || std::stoi(value) > hi)
        throw UsageError("--" + option + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return std::to_string(std::stoi(value));
}

int Convert(const Parsed& p, const DataPaths& paths, const Separators& seps, std::ostream& out) {
    if (p.positional.size() != 4) throw UsageError("convert needs VALUE FROM TO");
    const std::string& value = p.positional[1];
    const std::vector<Dimension> dims = LoadDimensions(paths, seps, Option(p, "dimension"));
    const Resolved r = ResolveUnits(dims, p.positional[2], p.positional[3]);

    const Options options = LoadOptionsFile(paths, DefaultOptions());
    FormatMode mode = options.startFormat;
    const bool modeGiven = Option(p, "format").has_value();
    if (modeGiven) mode = ParseMode(*Option(p, "format"));

    // The list entry the mode needs: the option, else the data folder's
    // default entry; without either the window would start in Auto.
    std::string entry;
    if (mode != FormatMode::Auto) {
        const bool decimals = mode != FormatMode::Scientific;
        const std::string option = decimals ? "decimals" : "digits";
        if (auto given = Option(p, option)) {
            entry = decimals ? WholeNumberInRange(option, *given, kDecimalsMin, kDecimalsMax)
                             : WholeNumberInRange(option, *given, kDigitsMin, kDigitsMax);
        } else {
            const DigitList list = decimals ? LoadDecimalsList(paths, seps) : LoadDigitsList(paths, seps);
            if (!list.items.empty())
                entry = list.items[static_cast<size_t>(list.defaultIndex)];
            else if (modeGiven)
                throw UsageError("the " + option + " list is empty; give --" + option);
            else
                mode = FormatMode::Auto;
        }
    }

    CalculationRequest req;
    req.mode = mode;
    req.precisionEntry = entry;
    req.input = value;
    req.from = r.dimension->table.units[r.from];
    req.to = r.dimension->table.units[r.to];
    const CalculationOutcome outcome = ComputeCalculation(req, seps);
    switch (outcome.stage) {
        case CalculationStage::Shown:
            out << outcome.display.text << '\n';
            return kOk;
        case CalculationStage::InputRejected:
            throw Error("'" + value + "' is not a number (decimal separator '" + seps.decimal + "')");
        case CalculationStage::Faulted:
            throw Error(outcome.display.fault);
        case CalculationStage::StoppedAtGuard:
            break;
    }
    throw Error("no real unit selected");
}

int List(const Parsed& p, const DataPaths& paths, const Separators& seps, std::ostream& out) {
    if (p.positional.size() > 2) throw UsageError("list takes at most one DIMENSION");
    if (p.positional.size() == 1) {
        const DimensionList list = LoadDimensionList(paths);
        for (size_t i = 0; i < list.names.size(); ++i)
            out << (static_cast<int>(i) == list.defaultIndex ? "* " : "  ") << list.names[i] << '\n';
        return kOk;
    }
    const std::vector<Dimension> dims = LoadDimensions(paths, seps, p.positional[1]);
    const UnitTable& t = dims.front().table;
    for (size_t i = 0; i < t.units.size(); ++i) {
        const Unit& u = t.units[i];
        std::string marks;
        if (static_cast<int>(i) == t.defaultFrom) marks += " [default From]";
        if (static_cast<int>(i) == t.defaultTo) marks += " [default To]";
        if (u.IsSeparator())
            out << u.name << marks << '\n';
        else
            out << u.name << '\t' << u.factor << '\t' << u.offset << '\t' << u.power << marks << '\n';
    }
    return kOk;
}

}  // namespace

int Run(const std::vector<std::string>& args, const Environment& env, std::ostream& out, std::ostream& err) {
    try {
        const Parsed p = ParseArguments(args);
        if (Option(p, "help")) {
            out << kUsageText;
            return kOk;
        }
        if (Option(p, "version")) {
            out << "quorvan-cli (Quorvan) " << kVersion << "\n";
            return kOk;
        }
        Separators seps = env.systemSeparators;
        if (auto loc = Option(p, "locale")) {
            if (*loc == "C" || *loc == "POSIX") seps = Separators::From(".", ",", seps.encoding);
            else if (*loc != "system") throw UsageError("--locale takes C or system");
        }
        const DataPaths paths = Option(p, "data") ? DataPathsForFolder(*Option(p, "data")) : MakeDataPaths(env.programPath);
        if (p.positional.empty()) throw UsageError("no command given");
        const std::string& command = p.positional[0];
        if (command == "convert") return Convert(p, paths, seps, out);
        if (command == "list") return List(p, paths, seps, out);
        if (command == "check") {
            if (p.positional.size() != 1) throw UsageError("check takes no arguments");
            return CheckDataFolder(paths, seps, out) == 0 ? kOk : kFailure;
        }
        throw UsageError("unknown command '" + command + "'");
    } catch (const UsageError& e) {
        err << "quorvan-cli: " << e.what() << "\nTry 'quorvan-cli --help' for more information.\n";
        return kUsage;
    } catch (const NameError& e) {
        err << "quorvan-cli: " << e.what() << '\n';
        return kUsage;
    } catch (const std::exception& e) {
        err << "quorvan-cli: " << e.what() << '\n';
        return kFailure;
    }
}

}  // namespace quorvan::cli
