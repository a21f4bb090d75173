// The master options file "Quorvan.txt" and the two digit lists
// "DecDigit.txt" (decimals, 0..18) and "TotDigit.txt" (digits, 2..18).
#pragma once

#include <vector>

#include "data/DataFolder.h"
#include "data/FormatMode.h"
#include "text/Separators.h"
#include "text/Text.h"

namespace quorvan {

struct Options {
    bool autoCalc = true;
    bool autoFocus = true;
    FormatMode startFormat = FormatMode::Auto;
    Text fileViewer;
    Text fileEditor;
};

// The built-in defaults; the viewer and editor are the platform's own opener
// ("Notepad" on Windows, "xdg-open" on Linux, "open" on macOS).
Options DefaultOptions();
const char* DefaultFileProgram();

// Applies the file's lines over `current`, later lines winning.
Options ApplyOptionLines(Lines lines, Options current);
Options LoadOptionsFile(const DataPaths& paths, Options current);

struct DigitList {
    std::vector<Text> items;  // accepted whole numbers as plain decimal text
    int defaultIndex = -1;    // -1 while empty
};
inline constexpr int kDecimalsMin = 0, kDecimalsMax = 18;
inline constexpr int kDigitsMin = 2, kDigitsMax = 18;

DigitList ParseDigitList(Lines lines, int minimum, int maximum, const Separators& seps);
DigitList LoadDecimalsList(const DataPaths& paths, const Separators& seps);
DigitList LoadDigitsList(const DataPaths& paths, const Separators& seps);

}  // namespace quorvan
