// The dimension list "Dimens.txt" and the unit files of the "UnitData" folder.
// Readers take lines (so tests feed strings); the Load functions add the file.
// Bad lines are skipped in silence, as users expect of a hand-edited file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/DataFolder.h"
#include "text/Separators.h"
#include "text/Text.h"

namespace quorvan {

// A separator entry divides the dimension list or a unit list; it has no unit
// file, no coefficients and is never converted. It is the entry whose name, as
// the list shows it, begins with '-'. That name is not trimmed: a blank that a
// default mark leaves in front ("< -5 degrees, 1" gives " -5 degrees") makes a
// real entry, with its coefficients read. The reader, the window and the CLI
// all decide it here.
inline bool IsSeparatorName(std::string_view name) { return StartsWith(name, '-'); }

// A real unit: a unit list entry that is neither empty nor a separator entry.
// (The reader never gives a name of blanks alone; such a name counts as empty.)
inline bool IsRealUnitName(std::string_view name) { return !TrimmedView(name).empty() && !IsSeparatorName(name); }

// A real entry whose name, trimmed, would begin with '-': it reads like a
// separator but is none.
inline bool LooksLikeSeparator(std::string_view name) {
    return !IsSeparatorName(name) && IsSeparatorName(TrimmedView(name));
}

struct DimensionList {
    std::vector<Text> names;  // as shown in the list; see IsSeparatorName
    std::vector<Text> files;  // unit file relative to unitDataPath; empty for a separator entry
    int defaultIndex = -1;    // -1 only when the list is empty
};

struct Unit {
    Text name;
    Text factor;  // coefficient texts as found (trimmed); empty for a separator entry
    Text offset;
    Text power;
    bool IsSeparator() const { return IsSeparatorName(name); }
};

struct UnitTable {
    std::vector<Unit> units;
    int defaultFrom = -1;  // -1 only when the table is empty
    int defaultTo = -1;
};

// How one dimension line fares with the reader; the CLI's check reports what
// is amiss. The reader takes every line, so there is no fault; a line may still
// carry a `warning`: it reads, but not as its author most likely meant.
enum class DimensionLineWarning {
    None,
    SeparatorCutAtComma,  // a separator's text goes on after a comma, which ends its name
    LooksLikeSeparator,   // blanks after the default mark, then '-': a dimension, not a separator
};
struct DimensionLineVerdict {
    Text name;            // as shown in the list, without the default mark
    Text file;            // unit file relative to unitDataPath; empty for a separator entry
    bool marked = false;  // the name began with the default mark "!"
    DimensionLineWarning warning = DimensionLineWarning::None;
    bool IsSeparator() const { return IsSeparatorName(name); }
};
DimensionLineVerdict JudgeDimensionLine(std::string_view cleanedLine);

// `lines` are the file's lines as read; both functions clean them first.
DimensionList ParseDimensionList(Lines lines);
UnitTable ParseUnitFile(Lines lines, const Separators& seps);

// How a unit line fares with the reader; the CLI's check reports the reasons.
// `fault` is why the reader skips the line. A line the reader accepts may still
// carry a `warning`: it reads, but not as its author most likely meant.
enum class UnitLineFault { None, NoFactor, FactorNotNumber, FactorZero, OffsetNotNumber, PowerNotNumber, PowerZero, FifthField };
enum class UnitLineWarning {
    None,
    SeparatorCutAtComma,  // a separator's text goes on after a comma, which ends its name
    LooksLikeSeparator,   // blanks after the default mark, then '-': a unit, not a separator
};
struct UnitLineVerdict {
    UnitLineFault fault = UnitLineFault::None;
    UnitLineWarning warning = UnitLineWarning::None;
    bool Accepted() const { return fault == UnitLineFault::None; }
};
UnitLineVerdict JudgeUnitLine(const Text& cleanedLine, const Separators& seps, Unit* unit = nullptr, char* mark = nullptr);

// Whether anything but blanks and commas follows the line's first comma. On a
// separator line of either file that text is dropped, since a comma always
// ends the name.
bool GoesOnAfterComma(std::string_view cleanedLine);

// Reads dataPath + "Dimens.txt"; raises "Cannot open file ..." when it cannot.
DimensionList LoadDimensionList(const DataPaths& paths);

// Reads unitDataPath + fileName unless the dimension is a separator entry.
UnitTable LoadUnitFile(const DataPaths& paths, const Text& dimensionName, const Text& fileName,
                       const Separators& seps);

}  // namespace quorvan
