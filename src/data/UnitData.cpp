#include "data/UnitData.h"

#include "text/DataFile.h"
#include "text/NumberText.h"

namespace quorvan {

DimensionLineVerdict JudgeDimensionLine(std::string_view line) {
    DimensionLineVerdict v;
    v.name = Trim(ExtractField(line, ',', 1, 1));
    if (StartsWith(v.name, '!')) {
        v.marked = true;
        v.name.erase(0, 1);  // not trimmed again: "! Mass" keeps its blank
    }
    if (v.IsSeparator()) {
        if (GoesOnAfterComma(line)) v.warning = DimensionLineWarning::SeparatorCutAtComma;
    } else {
        if (LooksLikeSeparator(v.name)) v.warning = DimensionLineWarning::LooksLikeSeparator;
        Text file = Trim(ExtractField(line, ',', 2, 2));
        if (file.empty()) file = v.name + ".txt";
        v.file = UnquotePath(file);
    }
    return v;
}

DimensionList ParseDimensionList(Lines lines) {
    CleanLines(lines);
    DimensionList list;
    list.names.reserve(lines.size());
    list.files.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        DimensionLineVerdict v = JudgeDimensionLine(lines[i]);
        if (v.marked) list.defaultIndex = static_cast<int>(i);
        list.names.push_back(std::move(v.name));
        list.files.push_back(std::move(v.file));
    }
    if (!list.names.empty() && list.defaultIndex < 0) list.defaultIndex = 0;
    return list;
}

bool GoesOnAfterComma(std::string_view line) {
    const size_t comma = line.find(',');
    if (comma == std::string_view::npos) return false;
    for (const char c : line.substr(comma + 1))
        if (c != ',' && static_cast<unsigned char>(c) > ' ') return true;
    return false;
}

UnitLineVerdict JudgeUnitLine(const Text& line, const Separators& seps, Unit* unit, char* mark) {
    Text name = Trim(ExtractField(line, ',', 1, 1));
    char m = 0;
    if (StartsWith(name, '<') || StartsWith(name, '>')) {
        m = name[0];
        name.erase(0, 1);
    }
    Unit u;
    u.name = std::move(name);
    UnitLineVerdict verdict;
    auto skip = [&verdict](UnitLineFault fault) {
        verdict.fault = fault;
        return verdict;
    };
    if (u.IsSeparator()) {
        if (GoesOnAfterComma(line)) verdict.warning = UnitLineWarning::SeparatorCutAtComma;
    } else {
        Extended v = 0;
        u.factor = Trim(ExtractField(line, ',', 2, 2));
        u.offset = "0";
        u.power = "1";
        if (u.factor.empty()) return skip(UnitLineFault::NoFactor);
        if (!TryTextToNumber(u.factor, seps, v)) return skip(UnitLineFault::FactorNotNumber);
        if (v == 0) return skip(UnitLineFault::FactorZero);
        // Fields 3, 4, 5... in turn; the first empty one ends the line.
        for (int field = 3;; ++field) {
            Text f = Trim(ExtractField(line, ',', field, field));
            if (f.empty()) break;
            if (field == 3) {
                if (!IsNumber(f, seps)) return skip(UnitLineFault::OffsetNotNumber);
                u.offset = std::move(f);
            } else if (field == 4) {
                if (!TryTextToNumber(f, seps, v)) return skip(UnitLineFault::PowerNotNumber);
                if (v == 0) return skip(UnitLineFault::PowerZero);
                u.power = std::move(f);
            } else {
                return skip(UnitLineFault::FifthField);
            }
        }
        if (LooksLikeSeparator(u.name)) verdict.warning = UnitLineWarning::LooksLikeSeparator;
    }
    if (unit) *unit = std::move(u);
    if (mark) *mark = m;
    return verdict;
}

UnitTable ParseUnitFile(Lines lines, const Separators& seps) {
    CleanLines(lines);
    UnitTable table;
    table.units.reserve(lines.size());
    for (const Text& line : lines) {
        Unit u;
        char mark = 0;
        if (!JudgeUnitLine(line, seps, &u, &mark).Accepted()) continue;
        table.units.push_back(std::move(u));
        const int index = static_cast<int>(table.units.size()) - 1;
        if (mark == '<') table.defaultFrom = index;
        if (mark == '>') table.defaultTo = index;
    }
    if (!table.units.empty()) {
        if (table.defaultFrom < 0) table.defaultFrom = 0;
        if (table.defaultTo < 0) table.defaultTo = 0;
    }
    return table;
}

DimensionList LoadDimensionList(const DataPaths& paths) {
    return ParseDimensionList(ReadDataFile(paths.dataPath + kDimensionsFile));
}

UnitTable LoadUnitFile(const DataPaths& paths, const Text& dimensionName, const Text& fileName,
                       const Separators& seps) {
    if (IsSeparatorName(dimensionName)) return {};
    return ParseUnitFile(ReadDataFile(paths.unitDataPath + fileName), seps);
}

}  // namespace quorvan
