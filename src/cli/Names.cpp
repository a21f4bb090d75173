/*
 * Both kinds fill one std::set, which sorts the names and drops repeats. Nothing goes to out until
 * the set is complete, so an error raised while loading leaves no partial list. For units, each
 * table gives its names and symbols first, and the aliases are then tested against that same
 * table.
 */
#include "cli/Names.h"

#include <ostream>
#include <set>

#include "cli/Aliases.h"
#include "cli/Printable.h"
#include "cli/UnitLookup.h"
#include "data/UnitData.h"
#include "number/Error.h"

namespace quorvan::cli {

namespace {

// The symbols as a user reads them in the name, blanks kept: "pt DTP" and
// "PostScript" in "Point (pt DTP / PostScript)". The lookup ignores the blanks.
void AddSymbols(const std::string& name, std::set<std::string>& names) {
    const std::string whole = SplitName(name).symbol;
    // In "pt DTP / PostScript" the cut is at 6, so "pt DTP" is taken and start moves to 9, past
    // the separator's three bytes. An empty symbol never enters the loop.
    for (size_t start = 0; !whole.empty();) {
        const size_t cut = whole.find(" / ", start);
        const std::string part = Trim(whole.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
        if (!part.empty()) names.insert(part);
        if (cut == std::string::npos) break;
        start = cut + 3;
    }
}

}  // namespace

void PrintNames(const std::string& kind, const std::optional<std::string>& dimension, const DataPaths& paths,
                const Separators& seps, std::ostream& out, std::ostream& err) {
    std::set<std::string> names;
    if (kind == "dimensions") {
        for (const Text& name : LoadDimensionList(paths).names) {
            const std::string n = Trim(name);
            if (!n.empty() && !IsSeparatorName(name)) names.insert(n);
        }
    } else if (kind == "units") {
        const std::vector<Alias> aliases = LoadAliases(paths);
        std::vector<std::string> unreadable;
        // With a dimension given, an unknown name or unreadable file raises an error here instead
        // of adding to unreadable.
        const std::vector<Dimension> dims = LoadDimensions(paths, seps, dimension, &unreadable);
        for (const std::string& warning : unreadable) err << "quorvan-cli: warning: " << Printable(warning) << '\n';
        for (const Dimension& dim : dims) {
            for (const Unit& u : dim.table.units) {
                const std::string n = Trim(u.name);
                if (n.empty() || u.IsSeparator()) continue;
                names.insert(n);
                AddSymbols(n, names);
            }
            // An alias whose unit text fits several units of this table has no target, so this
            // table does not offer it.
            for (const Alias* a : AliasesFor(aliases, dim.name))
                if (AliasTarget(dim.table, a->unit)) names.insert(Trim(a->name));
        }
    } else {
        throw Error("names takes dimensions or units");
    }
    for (const std::string& n : names) out << n << '\n';
}

}  // namespace quorvan::cli
