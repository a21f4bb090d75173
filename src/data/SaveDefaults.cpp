#include "data/SaveDefaults.h"

#include <functional>
#include <optional>
#include <string>

#include "number/Error.h"

namespace quorvan {

LineEdit ReplaceOptionLine(std::string_view line, std::string_view newText) {
    const Text comment = Trim(ExtractField(line, ';', 2, 2));
    LineEdit edit;
    edit.line.assign(newText);
    if (!comment.empty()) edit.line += " ;" + comment;
    edit.changed = edit.line != line;
    return edit;
}

LineEdit MoveDefaultMark(std::string_view line, std::string_view name, char mark) {
    LineEdit edit{Text(line), false};
    const Text content = StripComment(line);
    if (content.empty()) return edit;
    const Text entry = Trim(ExtractField(content, ',', 1, 1));

    if (StartsWith(entry, mark)) {
        if (std::string_view(entry).substr(1) == name) return edit;
        // The mark stands at the line's first non-blank byte; a blank keeps the
        // columns of the rest of the line.
        edit.line[edit.line.find(mark)] = ' ';
        edit.changed = true;
        return edit;
    }
    if (entry != name) return edit;

    // The entry starts at the line's first non-blank byte (or the line starts
    // with a comma when the name is empty), so the first occurrence is it.
    const size_t at = name.empty() ? std::string::npos : edit.line.find(name);
    if (at != std::string::npos && at > 0)
        edit.line[at - 1] = mark;
    else
        edit.line.insert(edit.line.begin(), mark);
    edit.changed = true;
    return edit;
}

LineEdit MoveFromMark(std::string_view line, std::string_view fromName, std::string_view toName) {
    if (fromName != toName) {
        const Text entry = Trim(ExtractField(StripComment(line), ',', 1, 1));
        if (StartsWith(entry, '>') && std::string_view(entry).substr(1) == fromName) {
            // After a swap the From unit is the one the file still marks as To.
            // The To pass takes that '>' off, so unless the From mark replaces
            // it here, the file would keep no From mark at all.
            LineEdit edit{Text(line), true};
            edit.line[edit.line.find('>')] = '<';
            return edit;
        }
    }
    return MoveDefaultMark(line, fromName, '<');
}

Text OptionLineFor(std::string_view line, const SaveChoices& choices) {
    if (StripComment(line).empty()) return {};
    const Text key = Trim(ExtractField(UpperAscii(line), ';', 1, 1));
    auto begins = [&](std::string_view k) { return key.compare(0, k.size(), k) == 0; };
    if (begins("AUTOCALC")) return choices.autoCalc ? "AutoCalc = Y" : "AutoCalc = N";
    if (begins("AUTOFOCUS")) return choices.autoFocus ? "AutoFocus = Y" : "AutoFocus = N";
    if (begins("FORMAT")) return Text("Format = ") + FormatModeLetter(choices.format);
    return {};
}

namespace {

// One Save's writes. In the user's own folder the first write waits for the
// lock of the folder's writers (the lay of an upgrade, another window's Save)
// and holds it to the end of the Save.
struct SaveWrites {
    const DataPaths& paths;
    const WriteFault& fault;
    std::chrono::milliseconds lockWait;
    std::optional<WriterLock> lock;
};

// One file's turn: read it now, let `edit` rewrite its lines in place, and
// write it back only when `edit` reported a change.
void RewriteFile(const std::string& path, const std::function<bool(Lines&)>& edit, SaveWrites& writes) {
    Lines lines = ReadDataFile(path);
    bool changed = edit(lines);
    if (writes.paths.readOnly) {
        if (changed) ThrowCannotCreate(path);
        return;
    }
    if (changed && !writes.paths.lockFile.empty() && !writes.lock) {
        writes.lock.emplace(writes.paths.lockFile, writes.lockWait);
        if (!writes.lock->Held()) ThrowCannotCreate(path);
        // The lock's last holder may have rewritten it since it was read.
        lines = ReadDataFile(path);
        changed = edit(lines);
    }
    if (changed) {
        WriteDataFile(lines, path, writes.fault);
    } else {
        RemoveStaleTemporaries(path);  // an earlier Save, killed half-way, may have left one
    }
}

// One line routine over every line of a file, keeping the lines it changed.
template <class Rewrite>
bool RewriteLines(Lines& lines, Rewrite rewrite) {
    bool any = false;
    for (Text& line : lines) {
        LineEdit e = rewrite(line);
        if (e.changed) {
            line = std::move(e.line);
            any = true;
        }
    }
    return any;
}

}  // namespace

bool ApplyOptionChoices(Lines& lines, const SaveChoices& choices) {
    return RewriteLines(lines, [&](const Text& line) {
        const Text text = OptionLineFor(line, choices);
        return text.empty() ? LineEdit{} : ReplaceOptionLine(line, text);
    });
}

bool ApplyDefaultMark(Lines& lines, std::string_view name, char mark) {
    return RewriteLines(lines, [&](const Text& line) { return MoveDefaultMark(line, name, mark); });
}

bool ApplyUnitChoices(Lines& lines, std::string_view fromUnit, std::string_view toUnit) {
    const bool from = RewriteLines(lines, [&](const Text& line) { return MoveFromMark(line, fromUnit, toUnit); });
    const bool to = ApplyDefaultMark(lines, toUnit, '>');
    return from || to;
}

void SaveDefaults(const DataPaths& paths, const SaveChoices& choices, const WriteFault& fault,
                  std::chrono::milliseconds lockWait) {
    SaveWrites writes{paths, fault, lockWait, std::nullopt};
    RewriteFile(paths.dataPath + kOptionsFile, [&](Lines& lines) { return ApplyOptionChoices(lines, choices); }, writes);
    RewriteFile(paths.dataPath + kDimensionsFile,
                [&](Lines& lines) { return ApplyDefaultMark(lines, choices.dimensionName, '!'); }, writes);
    RewriteFile(paths.dataPath + kDecimalsFile,
                [&](Lines& lines) { return ApplyDefaultMark(lines, choices.decimalsEntry, '!'); }, writes);
    RewriteFile(paths.dataPath + kDigitsFile,
                [&](Lines& lines) { return ApplyDefaultMark(lines, choices.digitsEntry, '!'); }, writes);

    if (choices.dimensionIndex < 0)
        ThrowListIndexOutOfBounds(choices.dimensionIndex);
    // A separator dimension has no unit file: its empty name makes this path the
    // unit folder itself, which the reader refuses with "Cannot open file".
    RewriteFile(
        paths.unitDataPath + choices.dimensionFile,
        [&](Lines& lines) { return ApplyUnitChoices(lines, choices.fromUnit, choices.toUnit); }, writes);
}

}  // namespace quorvan
