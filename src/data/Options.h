// The master options file "Quorvan.txt" and the two digit lists
// "DecDigit.txt" (decimals, 0..18) and "TotDigit.txt" (digits, 2..18).
#pragma once

#include <string_view>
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

// How one options line fares with the reader; the CLI's check reports the
// reasons. `fault` is why the reader ignores the line; an ignored line changes
// nothing. What an applied line sets is in the field of its `key`.
enum class OptionKey { None, AutoCalc, AutoFocus, Format, FileViewer, FileEditor };
enum class OptionLineFault {
    None,
    UnknownKey,       // the key is none of the five (also a line without "=")
    FormatNotLetter,  // a Format value other than one letter A, S, F or G
    EmptyProgram,     // an empty FileViewer or FileEditor: the shipped file writes
                      // it to keep the built-in program, so check leaves it alone
};
struct OptionLineVerdict {
    OptionKey key = OptionKey::None;
    OptionLineFault fault = OptionLineFault::None;
    bool flag = false;                     // AutoCalc, AutoFocus: the value is "Y" in either case
    FormatMode format = FormatMode::Auto;  // Format: the mode that the letter names
    Text program;                          // FileViewer, FileEditor: the value without its quotes
    // The key and the value as written, trimmed: views into the judged line,
    // which must outlive them.
    std::string_view keyText, valueText;
    bool Applied() const { return fault == OptionLineFault::None; }
};
OptionLineVerdict JudgeOptionLine(std::string_view cleanedLine);

// Applies the file's lines over `current`, later lines winning.
Options ApplyOptionLines(Lines lines, Options current);
Options LoadOptionsFile(const DataPaths& paths, Options current);

struct DigitList {
    std::vector<Text> items;  // accepted whole numbers as plain decimal text
    int defaultIndex = -1;    // -1 while empty
};
inline constexpr int kDecimalsMin = 0, kDecimalsMax = 18;
inline constexpr int kDigitsMin = 2, kDigitsMax = 18;

// How one digit-list line fares with the reader; the CLI's check reports the
// reasons. `fault` is why the reader skips the line.
enum class DigitLineFault { None, NotNumber, OutOfRange };
struct DigitLineVerdict {
    DigitLineFault fault = DigitLineFault::None;
    bool marked = false;     // the line begins with the default mark "!"
    int value = 0;           // the accepted whole number
    std::string_view entry;  // the text after the mark, as judged: a view into the judged line
    bool Accepted() const { return fault == DigitLineFault::None; }
};
DigitLineVerdict JudgeDigitLine(std::string_view cleanedLine, int minimum, int maximum, const Separators& seps);

DigitList ParseDigitList(Lines lines, int minimum, int maximum, const Separators& seps);
DigitList LoadDecimalsList(const DataPaths& paths, const Separators& seps);
DigitList LoadDigitsList(const DataPaths& paths, const Separators& seps);

}  // namespace quorvan
