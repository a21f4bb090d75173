/*
 * Turns alias lines into records for the unit lookup, skipping a malformed line without giving up
 * the rest. Names keep their inner blanks here; WithoutBlanks removes them when names are
 * compared.
 */
#include "cli/Aliases.h"

#include "number/Error.h"
#include "text/DataFile.h"

namespace quorvan::cli {

Text WithoutBlanks(std::string_view s) {
    Text t;
    t.reserve(s.size());
    for (const char c : s)
        if (!IsBlankByte(c)) t += c;
    return t;
}

std::vector<Alias> ParseAliases(const Lines& lines, std::vector<AliasLineProblem>* problems) {
    std::vector<Alias> aliases;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Text line = StripComment(lines[i]);
        if (line.empty()) continue;
        // Numbers count blank and comment lines too, so they match the file as an editor shows it.
        const auto problem = [&](const std::string& reason) {
            if (problems) problems->push_back({i + 1, reason});
        };
        const size_t eq = line.find('=');
        if (eq == Text::npos) {
            problem("line is skipped: no '=' between alias and unit name");
            continue;
        }
        Alias a;
        a.line = i + 1;
        a.name = Trim(line.substr(0, eq));
        Text rest = line.substr(eq + 1);
        // Unit names never hold a comma (it ends the name in a unit file), so
        // the first comma starts the dimension.
        if (const size_t comma = rest.find(','); comma != Text::npos) {
            // " mile, Length" gives dimension "Length" and leaves " mile" as the unit; the
            // dimension must be copied before the erase drops it.
            a.dimension = Trim(rest.substr(comma + 1));
            rest.erase(comma);
        }
        a.unit = Trim(rest);
        // Tested as names are compared, so blanks alone cannot become an empty key.
        if (WithoutBlanks(a.name).empty()) {
            problem("line is skipped: no alias before '='");
            continue;
        }
        if (a.unit.empty()) {
            problem("line is skipped: no unit name after '='");
            continue;
        }
        aliases.push_back(std::move(a));
    }
    return aliases;
}

std::vector<Alias> LoadAliases(const DataPaths& paths) {
    try {
        // No problem list is passed, so malformed lines vanish silently here.
        return ParseAliases(ReadDataFile(paths.dataPath + kAliasesFile));
    } catch (const Error&) {
        return {};  // the file is optional
    }
}

}  // namespace quorvan::cli
