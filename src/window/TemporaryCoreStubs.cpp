// TEMPORARY: stand-ins for core routines that are being written on another
// branch, so the window links before that work is merged. Removed at the merge.
#include <cmath>
#include <cstdio>

#include "convert/Calculate.h"
#include "data/Options.h"
#include "text/DataFile.h"
#include "text/NumberText.h"

namespace quorvan {

const char* DefaultFileProgram() { return "xdg-open"; }
Options DefaultOptions() {
    Options o;
    o.fileViewer = o.fileEditor = DefaultFileProgram();
    return o;
}
// Lays the lines over the options passed in: a key that isn't named here changes nothing, and of
// two lines with the same key the later wins. Keys and values are compared in upper case, so
// "autocalc = y" turns the option on; a value other than Y turns it off.
Options ApplyOptionLines(Lines lines, Options current) {
    CleanLines(lines);
    for (const Text& line : lines) {
        const Text key = UpperAscii(Trim(ExtractField(line, '=', 1, 1)));
        const Text value = Trim(ExtractField(line, '=', 2, 2));
        if (key == "AUTOCALC") current.autoCalc = UpperAscii(value) == "Y";
        else if (key == "AUTOFOCUS") current.autoFocus = UpperAscii(value) == "Y";
        else if (key == "FORMAT") {
            // An unknown letter leaves the format that was set before.
            const Text l = UpperAscii(value);
            if (l == "A") current.startFormat = 0;
            else if (l == "S") current.startFormat = 1;
            else if (l == "G") current.startFormat = 3;
            else if (l == "F") current.startFormat = 2;
        }
    }
    return current;
}
Options LoadOptionsFile(const DataPaths& paths, Options current) {
    return ApplyOptionLines(ReadDataFile(paths.dataPath + kOptionsFile), std::move(current));
}
// Keeps the numbers within the range, cut to whole ones, in the order of the lines; "!" marks the
// default. The lines "0" and "!2" give the items "0" and "2" with default index 1.
DigitList ParseDigitList(Lines lines, int minimum, int maximum, const Separators& seps) {
    CleanLines(lines);
    DigitList list;
    for (const Text& line : lines) {
        const bool marked = StartsWith(line, '!');
        Extended value = 0;
        if (!TryTextToNumber(std::string_view(line).substr(marked ? 1 : 0), seps, value)) continue;
        const Extended whole = std::trunc(value);
        // Written as a negated range test so that a NaN is dropped too, and done before the cast
        // to int, which needs a value that fits.
        if (!(whole >= minimum && whole <= maximum)) continue;
        list.items.push_back(std::to_string(static_cast<int>(whole)));
        // Taken after the push, so it counts kept items and not lines. With several marks the last
        // kept one wins; a marked line that was dropped sets nothing.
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

Text FormatValue(Extended value, FormatMode mode, int precision, int digits, const Separators&) {
    char buffer[128];
    switch (mode) {
    case FormatMode::Auto: std::snprintf(buffer, sizeof buffer, "%.18Lg", value); break;
    // The precision counts significant digits, but printf counts those after the point, hence one
    // less: 4 gives 1.235E+03 for 1234.6.
    case FormatMode::Scientific: std::snprintf(buffer, sizeof buffer, "%.*LE", precision - 1, value); break;
    default:
        // From 1e18 on, fixed and grouped output changes to exponent form. ConvertAndFormat
        // recognises that case by the "E" in the text.
        if (std::fabs(value) >= 1e18L) std::snprintf(buffer, sizeof buffer, "%.18LG", value);
        else std::snprintf(buffer, sizeof buffer, "%.*Lf", digits, value);
        break;
    }
    Text s = buffer;
    const size_t e = s.find_first_of("Ee");
    if (e != Text::npos) {
        s[e] = 'E';
        // Skips the "E" and the sign, then drops leading zeros of the exponent but keeps its last
        // digit. "1.5e+07" becomes "1.5E7" in automatic mode, and "1.5E+07" becomes "1.5E+7" in
        // scientific mode, which keeps the plus.
        size_t z = e + 2;
        while (z + 1 < s.size() && s[z] == '0') s.erase(z, 1);
        if (mode != FormatMode::Scientific && s[e + 1] == '+') s.erase(e + 1, 1);
    }
    if (mode == FormatMode::Grouped && s.find('E') == Text::npos) {
        size_t end = s.find('.');
        if (end == Text::npos) end = s.size();
        const size_t begin = s[0] == '-' ? 1 : 0;
        // Goes from right to left so that an insertion doesn't move the places still to come:
        // "-1234567.5" becomes "-1234,567.5", then "-1,234,567.5". The index is signed because it
        // can fall below zero, and the strict comparison keeps a comma from following the minus
        // sign in "-123".
        for (long long i = static_cast<long long>(end) - 3; i > static_cast<long long>(begin); i -= 3) s.insert(i, ",");
    }
    return s;
}

ModeSetting ChooseModeSetting(FormatMode mode, const Text& entry) {
    ModeSetting s;
    s.mode = mode;
    // Automatic mode never looks at the entry, so an empty one is fine here.
    if (mode == FormatMode::Auto) return s;
    Extended v = 0;
    // The value must be whole, not the spelling: "2.0" passes, and the note then repeats it as
    // typed.
    if (!TryTextToNumber(entry, Separators{}, v) || v != std::trunc(v))
        throw Error("'" + entry + "' is not a valid integer value");
    const int n = static_cast<int>(v);
    if (mode == FormatMode::Scientific) {
        s.precision = n;
        s.digits = 1;
        s.resultNote = "to " + entry + " digit" + (n == 1 ? "" : "s");
    } else {
        s.precision = 18;
        s.digits = n;
        s.resultNote = "to " + entry + " decimal place" + (n == 1 ? "" : "s");
    }
    s.resultCaption = " Result " + s.resultNote + " ";
    return s;
}

bool IsRealUnitName(const Text& name) {
    const Text t = Trim(name);
    return !t.empty() && t[0] != '-';
}

InputCheck CheckInput(const Text& inputText, const Separators& seps) {
    InputCheck c;
    const Text t = Trim(inputText);
    c.ok = !t.empty() && TryTextToNumber(t, seps, c.value);
    return c;
}

Coefficients ConvertCoefficients(const Text& factor, const Text& offset, const Text& power, const Separators& seps) {
    return {TextToNumber(factor, seps), TextToNumber(offset, seps), TextToNumber(power, seps)};
}

ResultDisplay ConvertAndFormat(Extended x, const Coefficients& from, const Coefficients& to,
                               const ModeSetting& setting, const Separators& seps, size_t maxLength) {
    ResultDisplay d;
    d.resultNote = setting.resultNote;
    d.resultCaption = setting.resultCaption;
    try {
        const Extended y = ConvertValue(x, from, to);
        Text s = FormatValue(y, setting.mode, setting.precision, setting.digits, seps);
        const bool fixed = setting.mode == FormatMode::Fixed || setting.mode == FormatMode::Grouped;
        // A value too large for fixed notation came back with an exponent, so a note about decimal
        // places would be untrue.
        if (fixed && s.find('E') != Text::npos) {
            d.resultNote.clear();
            d.resultCaption = " Result ";
        }
        if (s.find('E') == Text::npos) {
            // Drops zeros only while the text is too long and only behind a point, so "1000" is
            // never cut. With room for 2, "3.0000" shrinks to "3." and the point goes next,
            // leaving "3". Text with an exponent is left out because its last zeros may belong to
            // the exponent.
            while (s.size() > maxLength && s.find('.') != Text::npos && s.back() == '0') {
                s.pop_back();
                d.trimmed = true;
            }
            if (d.trimmed && s.back() == '.') s.pop_back();
        }
        // The text stays whole even when it is too long; this remark then takes the place of the
        // one about dropped zeros.
        if (s.size() > maxLength) {
            d.resultCaption += "(may need scrolling) ";
            d.captionRed = true;
        } else if (d.trimmed) {
            d.resultNote += " (trailing 0's truncated)";
            d.resultCaption += "(trailing 0's truncated) ";
        }
        d.text = s;
        d.ok = true;
    } catch (const std::exception&) {
        // Starts afresh, so nothing set before the exception survives, such as a shortened
        // caption; only the note and caption of the setting are put back.
        d = ResultDisplay{};
        d.resultNote = setting.resultNote;
        d.resultCaption = setting.resultCaption;
    }
    return d;
}

}  // namespace quorvan
