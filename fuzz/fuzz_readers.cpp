// The dimension list, unit file, options file and digit list readers over
// arbitrary file bytes.
#include <cmath>

#include "FuzzSupport.h"
#include "data/Options.h"
#include "data/UnitData.h"
#include "text/DataFile.h"
#include "text/NumberText.h"

using namespace quorvan;

// Feeds the same lines to each reader in turn, so each one also meets text laid out for the
// others. An exception that escapes ends the run just as a failed check does.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    const Separators seps = in.Byte() & 1 ? Separators::From(",", ".") : Separators::From(".", ",");
    const Lines lines = SplitLines(in.Rest());

    const DimensionList dims = ParseDimensionList(lines);
    FUZZ_CHECK(dims.names.size() == dims.files.size());
    // The index is -1 exactly when the list is empty; with three names it must be 0, 1 or 2.
    FUZZ_CHECK(dims.names.empty() ? dims.defaultIndex == -1
                                  : dims.defaultIndex >= 0 && dims.defaultIndex < static_cast<int>(dims.names.size()));
    for (size_t i = 0; i < dims.names.size(); ++i)
        if (IsSeparatorName(dims.names[i])) FUZZ_CHECK(dims.files[i].empty());

    const UnitTable units = ParseUnitFile(lines, seps);
    const int n = static_cast<int>(units.units.size());
    FUZZ_CHECK(n == 0 ? units.defaultFrom == -1 && units.defaultTo == -1
                      : units.defaultFrom >= 0 && units.defaultFrom < n && units.defaultTo >= 0 && units.defaultTo < n);
    for (const Unit& u : units.units) {
        // Separators leave the loop here because their number fields are empty, and TextToNumber
        // throws on an empty text.
        if (u.IsSeparator()) {
            FUZZ_CHECK(u.factor.empty() && u.offset.empty() && u.power.empty());
            continue;
        }
        // Every accepted unit converts later without an error, and its factor and power are not zero.
        FUZZ_CHECK(TextToNumber(u.factor, seps) != 0);
        // Zero is a valid offset, so this asks only whether the text is a number.
        FUZZ_CHECK(IsNumber(u.offset, seps));
        FUZZ_CHECK(TextToNumber(u.power, seps) != 0);
    }

    const Options o = ApplyOptionLines(lines, DefaultOptions());
    FUZZ_CHECK(FormatModeFromLetter(std::string(1, FormatModeLetter(o.startFormat))) == o.startFormat);
    // Without lines the defaults stand, and their viewer must not be empty; only a line may blank
    // it.
    FUZZ_CHECK(!o.fileViewer.empty() || lines.size() > 0);

    for (const auto& [lo, hi] : {std::pair{kDecimalsMin, kDecimalsMax}, std::pair{kDigitsMin, kDigitsMax}}) {
        const DigitList list = ParseDigitList(lines, lo, hi, seps);
        FUZZ_CHECK(list.items.empty() ? list.defaultIndex == -1
                                      : list.defaultIndex >= 0 && list.defaultIndex < static_cast<int>(list.items.size()));
        for (const Text& item : list.items) {
            // Items are plain whole numbers within range.
            FUZZ_CHECK(!item.empty() && item.size() <= 2);
            // The length check above keeps stoi from overflowing. Comparing the printed value with
            // the item then rejects spellings such as "07" or "+7", which both print as "7".
            const int v = std::stoi(item);
            FUZZ_CHECK(v >= lo && v <= hi && std::to_string(v) == item);
        }
    }
    return 0;
}
