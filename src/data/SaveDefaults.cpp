#include "data/SaveDefaults.h"

#include <functional>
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

// One file's turn: read it now, let `edit` rewrite its lines in place, and
// write it back only when `edit` reported a change.
void RewriteFile(const std::string& path, const std::function<bool(Lines&)>& edit, bool readOnly,
                 const WriteFault& fault) {
    Lines lines = ReadDataFile(path);
    const bool changed = edit(lines);
    if (readOnly) {
        if (changed) ThrowCannotCreate(path);
    } else if (changed) {
        WriteDataFile(lines, path, fault);
    } else {
        RemoveStaleTemporaries(path);  // an earlier Save, killed half-way, may have left one
    }
}

bool MoveMarks(Lines& lines, std::string_view name, char mark) {
    bool any = false;
    for (Text& line : lines) {
        LineEdit e = MoveDefaultMark(line, name, mark);
        if (e.changed) {
            line = std::move(e.line);
            any = true;
        }
    }
    return any;
}

bool MoveFromMarks(Lines& lines, std::string_view fromName, std::string_view toName) {
    bool any = false;
    for (Text& line : lines) {
        LineEdit e = MoveFromMark(line, fromName, toName);
        if (e.changed) {
            line = std::move(e.line);
            any = true;
        }
    }
    return any;
}

}  // namespace

void SaveDefaults(const DataPaths& paths, const SaveChoices& choices, const WriteFault& fault) {
    RewriteFile(
        paths.dataPath + kOptionsFile,
        [&](Lines& lines) {
            bool any = false;
            for (Text& line : lines) {
                const Text text = OptionLineFor(line, choices);
                if (text.empty()) continue;
                LineEdit e = ReplaceOptionLine(line, text);
                if (e.changed) {
                    line = std::move(e.line);
                    any = true;
                }
            }
            return any;
        },
        paths.readOnly, fault);
    RewriteFile(paths.dataPath + kDimensionsFile,
                [&](Lines& lines) { return MoveMarks(lines, choices.dimensionName, '!'); }, paths.readOnly, fault);
    RewriteFile(paths.dataPath + kDecimalsFile,
                [&](Lines& lines) { return MoveMarks(lines, choices.decimalsEntry, '!'); }, paths.readOnly, fault);
    RewriteFile(paths.dataPath + kDigitsFile,
                [&](Lines& lines) { return MoveMarks(lines, choices.digitsEntry, '!'); }, paths.readOnly, fault);

    if (choices.dimensionIndex < 0)
        ThrowListIndexOutOfBounds(choices.dimensionIndex);
    // A separator dimension has no unit file: its empty name makes this path the
    // unit folder itself, which the reader refuses with "Cannot open file".
    RewriteFile(
        paths.unitDataPath + choices.dimensionFile,
        [&](Lines& lines) {
            const bool from = MoveFromMarks(lines, choices.fromUnit, choices.toUnit);
            const bool to = MoveMarks(lines, choices.toUnit, '>');
            return from || to;
        },
        paths.readOnly, fault);
}

}  // namespace quorvan
