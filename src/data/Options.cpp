#include "data/Options.h"

#include <cmath>
#include <string>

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

Options ApplyOptionLines(Lines lines, Options current) {
    CleanLines(lines);
    for (const Text& line : lines) {
        const Text key = UpperAscii(Trim(ExtractField(line, '=', 1, 1)));
        const Text value = Trim(ExtractField(line, '=', 2, 2));
        if (key == "AUTOCALC") {
            current.autoCalc = UpperAscii(value) == "Y";
        } else if (key == "AUTOFOCUS") {
            current.autoFocus = UpperAscii(value) == "Y";
        } else if (key == "FORMAT") {
            if (const auto mode = FormatModeFromLetter(value)) current.startFormat = *mode;
        } else if (key == "FILEVIEWER") {
            if (!value.empty()) current.fileViewer = UnquotePath(value);
        } else if (key == "FILEEDITOR") {
            if (!value.empty()) current.fileEditor = UnquotePath(value);
        }
    }
    return current;
}

Options LoadOptionsFile(const DataPaths& paths, Options current) {
    return ApplyOptionLines(ReadDataFile(paths.dataPath + kOptionsFile), std::move(current));
}

DigitList ParseDigitList(Lines lines, int minimum, int maximum, const Separators& seps) {
    CleanLines(lines);
    DigitList list;
    for (const Text& line : lines) {
        const bool marked = StartsWith(line, '!');
        const std::string_view rest = std::string_view(line).substr(marked ? 1 : 0);
        Extended value = 0;
        if (!TryTextToNumber(rest, seps, value)) continue;
        // Compared as a whole value, so 1e30 is out of range instead of
        // wrapping round an int.
        const Extended whole = std::trunc(value);
        if (!(whole >= minimum && whole <= maximum)) continue;
        list.items.push_back(std::to_string(static_cast<int>(whole)));
        if (marked) list.defaultIndex = static_cast<int>(list.items.size()) - 1;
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
