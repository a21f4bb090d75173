#include "cli/Check.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string_view>

#include "cli/Aliases.h"
#include "cli/Printable.h"
#include "cli/UnitLookup.h"
#include "data/Options.h"
#include "data/SaveDefaults.h"
#include "data/UnitData.h"
#include "number/Error.h"
#include "text/DataFile.h"
#include "text/NumberText.h"

namespace quorvan::cli {

namespace {

class Reporter {
public:
    explicit Reporter(std::ostream& out) : out_(out) {}
    // A reason quotes the file's text, which may hold any byte: a terminal
    // must show it, not obey it.
    void operator()(const std::string& file, size_t line, const std::string& reason) {
        out_ << file << ':' << line << ": " << Printable(reason) << '\n';
        ++count_;
    }
    void File(const std::string& file, const std::string& reason) {
        out_ << file << ": " << Printable(reason) << '\n';
        ++count_;
    }
    // Something the data means as written, which a user may still trip on:
    // said, never counted.
    void Hint(const std::string& file, size_t line, const std::string& text) {
        out_ << file << ':' << line << ": hint: " << text << '\n';
    }
    size_t count() const { return count_; }

private:
    std::ostream& out_;
    size_t count_ = 0;
};

// Whether a data file's bytes are UTF-16: a byte-order mark of it, or an
// ASCII character with a NUL byte beside it. The readers stop at the first NUL.
bool LooksLikeUtf16(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
    return bytes.size() >= 2 && (bytes[0] == '\0') != (bytes[1] == '\0');
}

// The file's lines with their 1-based numbers, comments stripped, empty ones
// dropped. A file that cannot be read, or that is UTF-16, is reported once
// and gives no lines; `told` then says so.
struct NumberedLine {
    size_t number;
    Text text;
};
std::vector<NumberedLine> ReadNumbered(const std::string& path, Reporter& report, bool* told = nullptr) {
    std::vector<NumberedLine> result;
    Lines lines;
    try {
        if (LooksLikeUtf16(ReadFileBytes(path))) {
            report.File(path, "saved as UTF-16? The data files are read as bytes of UTF-8 (or the system's code "
                              "page), and the first NUL byte ends them: save it as UTF-8");
            if (told) *told = true;
            return result;
        }
        lines = ReadDataFile(path);
    } catch (const Error& e) {
        report.File(path, e.what());
        if (told) *told = true;
        return result;
    }
    for (size_t i = 0; i < lines.size(); ++i)
        if (Text t = StripComment(lines[i]); !t.empty()) result.push_back({i + 1, std::move(t)});
    return result;
}

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// Why a coefficient is no number, with a hint when it uses the other separator.
std::string NotNumber(const char* what, std::string_view field, const Separators& seps) {
    std::string reason = std::string(what) + " " + Quoted(field) + " is not a number";
    const Separators other = Separators::From(seps.decimal == "." ? "," : ".", "");
    if (IsNumber(field, other))
        reason += " (it uses '" + other.decimal + "' as decimal separator, but the regional one is '" + seps.decimal +
                  "'; write it without one, e.g. with an exponent: 3048E-4)";
    return reason;
}

// A comma always ends a name, also a separator's; what follows it is dropped.
std::string NameCutAtComma(const Text& shown) {
    return "the name is cut at the comma: the list shows " + Quoted(shown);
}

// Blanks after a default mark stay part of the name, so the entry is a real
// one, although it reads like a separator.
std::string NotASeparator(const Text& name, const char* kind) {
    return "the name " + Quoted(name) + " begins with a blank: the line is " + kind +
           ", not a separator (a separator's '-' comes right after the mark)";
}

// What the window reads otherwise than the line looks, and what Save would
// turn into something else: the window itself says nothing of these.
void CheckOptions(const DataPaths& paths, Reporter& report) {
    const std::string file = paths.dataPath + kOptionsFile;
    static constexpr std::pair<OptionKey, const char*> kNames[] = {{OptionKey::AutoCalc, "AutoCalc"},
                                                                   {OptionKey::AutoFocus, "AutoFocus"},
                                                                   {OptionKey::Format, "Format"},
                                                                   {OptionKey::FileViewer, "FileViewer"},
                                                                   {OptionKey::FileEditor, "FileEditor"}};
    const auto nameOf = [](OptionKey key) {
        for (const auto& [k, name] : kNames)
            if (k == key) return std::string(name);
        return std::string();
    };
    std::map<OptionKey, size_t> applied;  // key -> the line that set it last
    for (const auto& [n, line] : ReadNumbered(file, report)) {
        const OptionLineVerdict verdict = JudgeOptionLine(line);
        // Save finds its lines by the start of the key: it would rewrite this
        // one as a line of another key, and lose what the line held.
        const Text saved = OptionLineFor(line, SaveChoices{});
        const Text savedKey = Trim(ExtractField(saved, '=', 1, 1));
        if (!saved.empty() && !EqualsUpperAscii(verdict.keyText, UpperAscii(savedKey))) {
            report(file, n, "option key " + Quoted(verdict.keyText) + " is not read, and the window's Save would "
                            "overwrite the line with the " + savedKey + " option");
            continue;
        }
        switch (verdict.fault) {
            case OptionLineFault::None: break;
            case OptionLineFault::UnknownKey: report(file, n, "unknown option key " + Quoted(verdict.keyText)); break;
            case OptionLineFault::FormatNotLetter:
                report(file, n, "Format value " + Quoted(verdict.valueText) + " is not A, S, F or G; it is ignored");
                break;
            case OptionLineFault::EmptyProgram: break;  // keeps the built-in program, as the shipped file means it to
        }
        if (!verdict.Applied()) continue;
        if ((verdict.key == OptionKey::AutoCalc || verdict.key == OptionKey::AutoFocus) && !verdict.flag &&
            !EqualsUpperAscii(verdict.valueText, "N"))
            report(file, n, nameOf(verdict.key) + " value " + Quoted(verdict.valueText) +
                                " is not Y or N; it is read as N (off)");
        if (const auto [it, first] = applied.try_emplace(verdict.key, n); !first) {
            report(file, it->second, nameOf(verdict.key) + " line is overridden by the one on line " + std::to_string(n));
            it->second = n;
        }
    }
}

void CheckDigitList(const DataPaths& paths, const char* name, int lo, int hi, const Separators& seps, Reporter& report) {
    const std::string file = paths.dataPath + name;
    size_t lastMark = 0;
    for (const auto& [n, line] : ReadNumbered(file, report)) {
        const DigitLineVerdict verdict = JudgeDigitLine(line, lo, hi, seps);
        switch (verdict.fault) {
            case DigitLineFault::None: break;
            case DigitLineFault::NotNumber: report(file, n, NotNumber("entry", verdict.entry, seps)); continue;
            case DigitLineFault::OutOfRange:
                report(file, n, "entry " + Quoted(Trim(verdict.entry)) + " is outside " + std::to_string(lo) + ".." +
                                    std::to_string(hi));
                continue;
        }
        if (verdict.marked) {
            if (lastMark) report(file, lastMark, "default mark is overridden by the one on line " + std::to_string(n));
            lastMark = n;
        }
    }
}

// A unit file's table as the readers load it, with the line of each unit.
struct NumberedTable {
    UnitTable table;
    std::vector<size_t> lines;  // one a unit of the table
};

NumberedTable CheckUnitFile(const std::string& file, const Separators& seps, Reporter& report) {
    NumberedTable read;
    std::map<Text, size_t> seen;
    size_t lastFrom = 0, lastTo = 0;
    bool told = false;
    for (const auto& [n, line] : ReadNumbered(file, report, &told)) {
        Unit u;
        char mark = 0;
        const UnitLineVerdict verdict = JudgeUnitLine(line, seps, &u, &mark);
        const Text f2 = Trim(ExtractField(line, ',', 2, 2));
        const Text f3 = Trim(ExtractField(line, ',', 3, 3));
        const Text f4 = Trim(ExtractField(line, ',', 4, 4));
        std::string reason;
        switch (verdict.fault) {
            case UnitLineFault::None: break;
            case UnitLineFault::NoFactor: reason = "no factor"; break;
            case UnitLineFault::FactorNotNumber: reason = NotNumber("factor", f2, seps); break;
            case UnitLineFault::FactorZero:
                reason = "factor is zero";
                if (!f3.empty() && seps.decimal != ",") reason += " (',' always separates fields: write decimals with '" + seps.decimal + "' or an exponent)";
                break;
            case UnitLineFault::OffsetNotNumber: reason = NotNumber("offset", f3, seps); break;
            case UnitLineFault::PowerNotNumber: reason = NotNumber("power", f4, seps); break;
            case UnitLineFault::PowerZero: reason = "power is zero"; break;
            case UnitLineFault::FifthField: reason = "a fifth field " + Quoted(Trim(ExtractField(line, ',', 5, 5))) + " is not allowed"; break;
        }
        if (!verdict.Accepted()) {
            const Text raw = Trim(ExtractField(line, ',', 1, 1));
            if (StartsWith(raw, '<') || StartsWith(raw, '>')) reason += "; its default mark has no effect";
            report(file, n, "line is skipped: " + reason);
            continue;
        }
        read.table.units.push_back(u);
        read.lines.push_back(n);
        switch (verdict.warning) {
            case UnitLineWarning::None: break;
            case UnitLineWarning::SeparatorCutAtComma: report(file, n, NameCutAtComma(u.name)); break;
            case UnitLineWarning::LooksLikeSeparator: report(file, n, NotASeparator(u.name, "a unit")); break;
        }
        if (StartsWith(u.name, '<') || StartsWith(u.name, '>'))
            report(file, n, "only one default mark counts per line; " + Quoted(u.name.substr(0, 1)) + " is part of the name");
        if (!u.IsSeparator()) {
            if (const auto it = seen.find(u.name); it != seen.end())
                report(file, n, "unit " + Quoted(u.name) + " appears twice (first on line " + std::to_string(it->second) + ")");
            else
                seen.emplace(u.name, n);
        }
        size_t* last = mark == '<' ? &lastFrom : mark == '>' ? &lastTo : nullptr;
        if (last) {
            if (*last) report(file, *last, std::string("default ") + (mark == '<' ? "From" : "To") +
                                               " mark is overridden by the one on line " + std::to_string(n));
            *last = n;
        }
    }
    // The window shows an empty list for it, and the CLI knows none of its units.
    if (!told && std::none_of(read.table.units.begin(), read.table.units.end(),
                              [](const Unit& u) { return IsRealUnitName(u.name); }))
        report.File(file, "no line gives a unit: the dimension has nothing to convert");
    return read;
}

// The words that read as two units of one dimension at one step, where the
// word is a different kind of key for each ("mil": the symbol of the
// Scandinavian mile, a name of the thou): the CLI then lists both readings
// and converts with neither. A key that units share on purpose, the name of
// a family ("Gallon") or a qualifier ("US"), is no news to whoever wrote it.
// A word read alike in one unit file is told once.
void HintSharedWords(const std::string& file, const NumberedTable& read, const std::string& dimension,
                     const std::vector<Alias>& aliases, std::set<std::pair<std::string, std::string>>& told,
                     Reporter& report) {
    const std::vector<Dimension> alone = {{dimension, read.table}};
    std::vector<Alias> here;
    for (const Alias* a : AliasesFor(aliases, dimension)) here.push_back(*a);
    const Lookup lookup(alone, here);
    // How the word is a key of unit u at the symbol step: a name as written,
    // a symbol (blanks not counted), an alias.
    enum Kind { kName = 1, kSymbolKey = 2, kAlias = 4 };
    const auto kinds = [&](size_t u, const std::string& word) {
        const std::string full = Trim(read.table.units[u].name), bare = WithoutBlanks(word);
        int k = 0;
        const NameParts parts = SplitName(full);
        if (parts.base == word) k |= kName;
        for (size_t start = 0;;) {
            const size_t cut = parts.base.find(" / ", start);
            if (Trim(parts.base.substr(start, cut == std::string::npos ? cut : cut - start)) == word) k |= kName;
            if (cut == std::string::npos) break;
            start = cut + 3;
        }
        for (const std::string& s : SymbolsOf(full))
            if (s == bare) k |= kSymbolKey;
        for (const Alias& a : here)
            if (WithoutBlanks(a.name) == bare && AliasTarget(read.table, a.unit) == u) k |= kAlias;
        return k;
    };
    const auto name = [&](size_t u) { return Quoted(Trim(read.table.units[u].name)); };
    const auto hint = [&](const std::string& word) {
        const Match& m = lookup.Matches(word).front();
        if (m.tier != kSymbol || m.units.size() < 2) return;
        int shared = kName | kSymbolKey | kAlias;
        for (const size_t u : m.units) shared &= kinds(u, word);
        if (shared || !told.emplace(file, word).second) return;
        std::string text = "'" + word + "' reads as " + name(m.units[0]);
        for (size_t i = 1; i < m.units.size(); ++i)
            text += (i + 1 < m.units.size() ? ", " : " and ") + name(m.units[i]) + " (line " +
                    std::to_string(read.lines[m.units[i]]) + ")";
        report.Hint(file, read.lines[m.units[0]],
                    text + " at one step: the CLI lists the readings, and converts only with a fuller name");
    };
    for (const Unit& u : read.table.units) {
        if (!IsRealUnitName(u.name)) continue;
        for (const std::string& s : SymbolsOf(u.name)) hint(s);
        const NameParts parts = SplitName(Trim(u.name));
        hint(parts.base);
        for (size_t start = 0;;) {
            const size_t cut = parts.base.find(" / ", start);
            hint(Trim(parts.base.substr(start, cut == std::string::npos ? cut : cut - start)));
            if (cut == std::string::npos) break;
            start = cut + 3;
        }
    }
    for (const Alias& a : here) hint(a.name);
}

void CheckDimensions(const DataPaths& paths, const Separators& seps, Reporter& report) {
    const std::string file = paths.dataPath + kDimensionsFile;
    size_t lastMark = 0;
    std::map<Text, size_t> names;  // dimension name -> its first line
    std::map<Text, NumberedTable> tables;  // unit file -> what it gives
    std::set<std::pair<std::string, std::string>> hinted;  // unit file, word
    const std::vector<Alias> aliases = LoadAliases(paths);
    for (const auto& [n, line] : ReadNumbered(file, report)) {
        const DimensionLineVerdict verdict = JudgeDimensionLine(line);
        if (verdict.marked) {
            if (lastMark) report(file, lastMark, "default mark is overridden by the one on line " + std::to_string(n));
            lastMark = n;
        }
        switch (verdict.warning) {
            case DimensionLineWarning::None: break;
            case DimensionLineWarning::SeparatorCutAtComma: report(file, n, NameCutAtComma(verdict.name)); break;
            case DimensionLineWarning::LooksLikeSeparator:
                report(file, n, NotASeparator(verdict.name, "a dimension"));
                break;
        }
        if (verdict.IsSeparator()) continue;
        // --dimension cannot choose between two dimensions of one name.
        if (const auto [it, first] = names.emplace(verdict.name, n); !first)
            report(file, n, "dimension " + Quoted(verdict.name) + " appears twice (first on line " +
                                std::to_string(it->second) + ")");
        // The window never reads past the file name, so a misspelt mark would
        // silently let the dimension compete in every lookup again.
        const Text third = Trim(ExtractField(line, ',', 3, 3));
        if (!third.empty() && third != kApartMark)
            report(file, n, "third field " + Quoted(third) + " is not read: only '" + kApartMark +
                                "' is known (it keeps the dimension out of readings that another dimension has)");
        const std::string unitFile = paths.unitDataPath + verdict.file;
        try {
            ReadFileBytes(unitFile);
        } catch (const Error&) {
            report(file, n, "unit file of " + Quoted(verdict.name) + " is missing or unreadable: " + unitFile);
            continue;
        }
        auto table = tables.find(verdict.file);
        if (table == tables.end()) table = tables.emplace(verdict.file, CheckUnitFile(unitFile, seps, report)).first;
        HintSharedWords(unitFile, table->second, verdict.name, aliases, hinted, report);
    }
}

// Alias lines that add nothing: malformed, naming no unit or an unknown
// dimension, or naming several units at once (the lookup then skips them).
void CheckAliases(const DataPaths& paths, const Separators& seps, Reporter& report) {
    const std::string file = paths.dataPath + kAliasesFile;
    Lines lines;
    try {
        if (LooksLikeUtf16(ReadFileBytes(file))) {
            ReadNumbered(file, report);  // says so
            return;
        }
        lines = ReadDataFile(file);
    } catch (const Error&) {
        return;  // the file is optional
    }
    std::vector<AliasLineProblem> problems;
    const std::vector<Alias> aliases = ParseAliases(lines, &problems);
    for (const auto& p : problems) report(file, p.line, p.reason);
    std::vector<Dimension> dims;
    try {
        dims = LoadDimensions(paths, seps, std::nullopt);
    } catch (const Error&) {
        return;  // no dimension list: reported with Dimens.txt
    }
    for (const Alias& a : aliases) {
        bool dimensionKnown = a.dimension.empty(), found = false;
        for (const Dimension& d : dims) {
            if (!a.dimension.empty() && UpperAscii(a.dimension) != UpperAscii(Trim(d.name))) continue;
            dimensionKnown = true;
            const Match m = MatchAliasTarget(d.table, a.unit);
            if (m.units.size() == 1) found = true;
            if (m.units.size() > 1) {
                std::string names;
                for (size_t i = 0; i < m.units.size() && i < 8; ++i) names += (i ? ", " : "") + Trim(d.table.units[m.units[i]].name);
                report(file, a.line, "alias " + Quoted(a.name) + " is ambiguous: " + Quoted(a.unit) + " fits " + names +
                                         " in " + Quoted(d.name));
                found = true;  // told once, as ambiguous
            }
        }
        if (!dimensionKnown)
            report(file, a.line, "alias " + Quoted(a.name) + " names an unknown dimension " + Quoted(a.dimension));
        else if (!found)
            report(file, a.line, "alias " + Quoted(a.name) + " names no unit: " + Quoted(a.unit) +
                                     (a.dimension.empty() ? std::string() : " in " + Quoted(a.dimension)));
    }
}

}  // namespace

size_t CheckDataFolder(const DataPaths& paths, const Separators& seps, std::ostream& out) {
    Reporter report(out);
    CheckOptions(paths, report);
    CheckDimensions(paths, seps, report);
    CheckDigitList(paths, kDecimalsFile, kDecimalsMin, kDecimalsMax, seps, report);
    CheckDigitList(paths, kDigitsFile, kDigitsMin, kDigitsMax, seps, report);
    CheckAliases(paths, seps, report);
    return report.count();
}

}  // namespace quorvan::cli
