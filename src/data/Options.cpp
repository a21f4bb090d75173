#include "data/Options.h"

#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "text/DataFile.h"
#include "text/NumberText.h"

namespace quorvan {

const char* DefaultFileProgram() {
#if defined(_WIN32)
    return "Notepad";
#elif defined(__APPLE__)
    return "open";
#else
    // No Notepad here: hand files to the desktop's own opener (xdg-utils).
    return "xdg-open";
#endif
}

Options DefaultOptions() {
    Options o;
    o.fileViewer = DefaultFileProgram();
    o.fileEditor = DefaultFileProgram();
    return o;
}

OptionLineVerdict JudgeOptionLine(std::string_view line) {
    OptionLineVerdict v;
    v.keyText = TrimmedView(FieldView(line, '=', 1));
    // Whatever follows a second "=" is dropped with it. Views, not copies:
    // the options are read at every start.
    v.valueText = TrimmedView(FieldView(line, '=', 2));
    static constexpr std::pair<std::string_view, OptionKey> kKeys[] = {
        {"AUTOCALC", OptionKey::AutoCalc},     {"AUTOFOCUS", OptionKey::AutoFocus},
        {"FORMAT", OptionKey::Format},         {"FILEVIEWER", OptionKey::FileViewer},
        {"FILEEDITOR", OptionKey::FileEditor},
    };
    for (const auto& [name, key] : kKeys) {
        if (EqualsUpperAscii(v.keyText, name)) {
            v.key = key;
            break;
        }
    }
    switch (v.key) {
    case OptionKey::None: v.fault = OptionLineFault::UnknownKey; break;
    case OptionKey::AutoCalc:
    case OptionKey::AutoFocus: v.flag = EqualsUpperAscii(v.valueText, "Y"); break;
    case OptionKey::Format:
        if (const auto mode = FormatModeFromLetter(v.valueText))
            v.format = *mode;
        else
            v.fault = OptionLineFault::FormatNotLetter;
        break;
    case OptionKey::FileViewer:
    case OptionKey::FileEditor:
        if (v.valueText.empty())
            v.fault = OptionLineFault::EmptyProgram;
        else
            v.program = UnquotePath(v.valueText);
        break;
    }
    return v;
}

Options ApplyOptionLines(Lines lines, Options current) {
    CleanLines(lines);
    for (const Text& line : lines) {
        OptionLineVerdict v = JudgeOptionLine(line);
        if (!v.Applied()) continue;
        switch (v.key) {
        case OptionKey::None: break;
        case OptionKey::AutoCalc: current.autoCalc = v.flag; break;
        case OptionKey::AutoFocus: current.autoFocus = v.flag; break;
        case OptionKey::Format: current.startFormat = v.format; break;
        case OptionKey::FileViewer: current.fileViewer = std::move(v.program); break;
        case OptionKey::FileEditor: current.fileEditor = std::move(v.program); break;
        }
    }
    return current;
}

Options LoadOptionsFile(const DataPaths& paths, Options current) {
    return ApplyOptionLines(ReadDataFile(paths.dataPath + kOptionsFile), std::move(current));
}

DigitLineVerdict JudgeDigitLine(std::string_view line, int minimum, int maximum, const Separators& seps) {
    DigitLineVerdict v;
    v.marked = StartsWith(line, '!');
    v.entry = line.substr(v.marked ? 1 : 0);
    Extended value = 0;
    if (!TryTextToNumber(v.entry, seps, value)) {
        v.fault = DigitLineFault::NotNumber;
        return v;
    }
    // Compared as a whole value, so 1e30 is out of range instead of wrapping
    // round an int.
    const Extended whole = Trunc(value);
    if (!(whole >= minimum && whole <= maximum)) {
        v.fault = DigitLineFault::OutOfRange;
        return v;
    }
    v.value = static_cast<int>(whole);
    return v;
}

DigitList ParseDigitList(Lines lines, int minimum, int maximum, const Separators& seps) {
    CleanLines(lines);
    DigitList list;
    for (const Text& line : lines) {
        const DigitLineVerdict v = JudgeDigitLine(line, minimum, maximum, seps);
        if (!v.Accepted()) continue;
        list.items.push_back(std::to_string(v.value));
        if (v.marked) list.defaultIndex = static_cast<int>(list.items.size()) - 1;
    }
    if (!list.items.empty() && list.defaultIndex < 0) list.defaultIndex = 0;
    return list;
}

DigitList LoadDecimalsList(const DataPaths& paths, const Separators& seps) {
    return ParseDigitList(ReadDataFile(paths.dataPath + kDecimalsFile), kDecimalsMin, kDecimalsMax, seps);
}

DigitList LoadDigitsList(const DataPaths& paths, const Separators& seps) {
    return ParseDigitList(ReadDataFile(paths.dataPath + kDigitsFile), kDigitsMin, kDigitsMax, seps);
}

}  // namespace quorvan
