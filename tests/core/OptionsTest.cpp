// The options file and the two digit lists.
#include <gtest/gtest.h>

#include "data/Options.h"
#include "number/Error.h"
#include "support/TempDataFolder.h"

using namespace quorvan;
using quorvan::test::TempDataFolder;

namespace {
// Checks how option lines and digit-list lines are read, from text and from files in a temporary
// data folder. Both kinds of line are tested at two levels: a judge that gives a verdict on one
// line, and a reader that applies a run of lines in order. The verdict tables show why a line is
// ignored, the reader tables what is left when good, bad and repeated lines meet. The file tests
// then run the load functions over written files and over a missing one.
const Separators kPoint = Separators::From(".", ",");
const Separators kComma = Separators::From(",", ".");

// Every field away from its default, so a line that should change nothing shows.
Options Distinct() {
    Options o;
    o.autoCalc = true;
    o.autoFocus = false;
    o.startFormat = FormatMode::Fixed;
    o.fileViewer = "viewer";
    o.fileEditor = "editor";
    return o;
}
}  // namespace

TEST(OptionDefaults, PlatformOpenerForBothPrograms) {
    const Options o = DefaultOptions();
    EXPECT_TRUE(o.autoCalc);
    EXPECT_TRUE(o.autoFocus);
    EXPECT_EQ(o.startFormat, FormatMode::Auto);
#if defined(_WIN32)
    // Only one branch is compiled, so a run proves the opener of the platform it was built for and
    // no other.
    EXPECT_EQ(o.fileViewer, "Notepad");
#elif defined(__APPLE__)
    EXPECT_EQ(o.fileViewer, "open");
#else
    EXPECT_EQ(o.fileViewer, "xdg-open");
#endif
    EXPECT_EQ(o.fileEditor, o.fileViewer);
    EXPECT_EQ(o.fileViewer, DefaultFileProgram());
}

struct OptionCase {
    const char* name;
    Lines lines;
    bool autoCalc, autoFocus;
    FormatMode startFormat;
    Text viewer, editor;
};
class OptionLinesTest : public testing::TestWithParam<OptionCase> {};
TEST_P(OptionLinesTest, Applies) {
    const auto& c = GetParam();
    // The lines are applied in order on top of Distinct(), so a row that sets nothing must give
    // back autoCalc on, autoFocus off, Fixed, "viewer" and "editor".
    const Options o = ApplyOptionLines(c.lines, Distinct());
    EXPECT_EQ(o.autoCalc, c.autoCalc);
    EXPECT_EQ(o.autoFocus, c.autoFocus);
    EXPECT_EQ(o.startFormat, c.startFormat);
    EXPECT_EQ(o.fileViewer, c.viewer);
    EXPECT_EQ(o.fileEditor, c.editor);
}
// The options take a bad value differently. A switch goes off for "yes", for an empty value and
// for a bare key, not only for N. A Format value that is no known letter leaves the earlier
// format: S followed by X stays Scientific. An empty program value leaves the earlier program, so
// gedit survives "FileViewer ="; a pair of quotes is not empty, though, and stores an empty
// program.
INSTANTIATE_TEST_SUITE_P(
    Lines, OptionLinesTest,
    testing::Values(
        OptionCase{"nothing", {}, true, false, FormatMode::Fixed, "viewer", "editor"},
        OptionCase{"lowerY", {"autocalc = y", "AutoFocus=Y"}, true, true, FormatMode::Fixed, "viewer", "editor"},
        OptionCase{"yesIsOff", {"AutoCalc = yes"}, false, false, FormatMode::Fixed, "viewer", "editor"},
        OptionCase{"emptyIsOff", {"AutoCalc ="}, false, false, FormatMode::Fixed, "viewer", "editor"},
        OptionCase{"bareKeyIsOff", {"AUTOCALC"}, false, false, FormatMode::Fixed, "viewer", "editor"},
        OptionCase{"secondEqualsCutsValue", {"AutoFocus = Y = N"}, true, true, FormatMode::Fixed, "viewer", "editor"},
        OptionCase{"laterLineWins", {"AutoCalc = N", "AutoCalc = Y", "AutoFocus = Y", "AutoFocus = N"},
                   true, false, FormatMode::Fixed, "viewer", "editor"},
        OptionCase{"commentCut", {"AutoCalc = N ; Y would be on", "; AutoFocus = Y"}, false, false, FormatMode::Fixed, "viewer", "editor"},
        OptionCase{"formatLetters", {"Format = s"}, true, false, FormatMode::Scientific, "viewer", "editor"},
        OptionCase{"formatA", {"FORMAT=a"}, true, false, FormatMode::Auto, "viewer", "editor"},
        OptionCase{"formatG", {"format = G"}, true, false, FormatMode::Grouped, "viewer", "editor"},
        OptionCase{"formatF", {"Format = S", "Format = f"}, true, false, FormatMode::Fixed, "viewer", "editor"},
        OptionCase{"formatWordChangesNothing", {"Format = Auto"}, true, false, FormatMode::Fixed, "viewer", "editor"},
        OptionCase{"unknownLetterKeepsEarlier", {"Format = S", "Format = X"}, true, false, FormatMode::Scientific, "viewer", "editor"},
        OptionCase{"emptyFormatChangesNothing", {"Format ="}, true, false, FormatMode::Fixed, "viewer", "editor"},
        OptionCase{"viewerCutAtEquals", {"FileViewer = C:\\Tools\\view.exe /a=1"}, true, false, FormatMode::Fixed, "C:\\Tools\\view.exe /a",
                   "editor"},
        OptionCase{"viewerUnquoted", {"FileViewer = \"C:\\Program Files\\Ed\\ed.exe\""}, true, false, FormatMode::Fixed,
                   "C:\\Program Files\\Ed\\ed.exe", "editor"},
        OptionCase{"editorKeepsCase", {"fileeditor = /usr/bin/Kate"}, true, false, FormatMode::Fixed, "viewer", "/usr/bin/Kate"},
        OptionCase{"emptyViewerKeepsEarlier", {"FileViewer = gedit", "FileViewer =", "FileEditor"}, true, false, FormatMode::Fixed,
                   "gedit", "editor"},
        OptionCase{"quotesOnlyGiveEmptyProgram", {"FileEditor = \"\""}, true, false, FormatMode::Fixed, "viewer", ""},
        OptionCase{"otherKeysIgnored", {"Colour = red", "AutoCalcX = N", "= Y", "AUTO CALC = N"}, true, false, FormatMode::Fixed,
                   "viewer", "editor"},
        // Only a..z are upper-cased: a dotless i (which full Unicode casing turns
        // into I) and a Latin-1 byte leave the key unmatched.
        OptionCase{"nonAsciiKeyNoMatch", {"F\xc4\xb1leViewer = x", "autocalc\xa0 = N", "Form\xe1t = S"}, true, false, FormatMode::Fixed,
                   "viewer", "editor"}),
    [](const auto& info) { return info.param.name; });

// The verdict that the reader and the CLI's check share: which option a line
// names, why the reader ignores it, and what it sets.
struct OptionVerdictCase {
    const char* name;
    std::string line;
    // Names the option even when the line is ignored: "Format = Auto" gives Format with the fault
    // FormatNotLetter. None goes with UnknownKey.
    OptionKey key;
    OptionLineFault fault;
    std::string keyText, valueText;  // as check quotes them
    std::string sets;  // "on"/"off", the format letter, or the program; "" when ignored
};
class OptionLineVerdictTest : public testing::TestWithParam<OptionVerdictCase> {};
TEST_P(OptionLineVerdictTest, NamesKeyFaultAndValue) {
    const auto& c = GetParam();
    const OptionLineVerdict v = JudgeOptionLine(c.line);
    EXPECT_EQ(v.key, c.key);
    EXPECT_EQ(v.fault, c.fault);
    EXPECT_EQ(v.Applied(), c.fault == OptionLineFault::None);
    EXPECT_EQ(v.keyText, c.keyText);
    EXPECT_EQ(v.valueText, c.valueText);
    std::string sets;
    // Only the field that belongs to the key is read, and only from an applied line; the fields of
    // an ignored line are left unchecked. The switch has no default, so a compiler can warn when a
    // new OptionKey lacks a case here.
    if (v.Applied()) {
        switch (v.key) {
        case OptionKey::None: break;
        case OptionKey::AutoCalc:
        case OptionKey::AutoFocus: sets = v.flag ? "on" : "off"; break;
        case OptionKey::Format: sets = FormatModeLetter(v.format); break;
        case OptionKey::FileViewer:
        case OptionKey::FileEditor: sets = v.program; break;
        }
    }
    EXPECT_EQ(sets, c.sets);
}
constexpr auto kApplied = OptionLineFault::None;
// keyText keeps the spelling of the line, as "autofocus" shows, although keys match in either
// case. valueText is taken after the cut and the trimming but before the quotes go: the editor row
// expects the path with its quotes there, while the program has none. The value ends at a second
// equals sign, so "/a=1" becomes "/a", and "X = S" is judged as X, a fault, not as S.
INSTANTIATE_TEST_SUITE_P(
    Lines, OptionLineVerdictTest,
    testing::Values(
        OptionVerdictCase{"autoCalcOn", "AutoCalc = Y", OptionKey::AutoCalc, kApplied, "AutoCalc", "Y", "on"},
        OptionVerdictCase{"autoFocusLowerY", "autofocus=y", OptionKey::AutoFocus, kApplied, "autofocus", "y", "on"},
        OptionVerdictCase{"yesIsOff", "AutoCalc = yes", OptionKey::AutoCalc, kApplied, "AutoCalc", "yes", "off"},
        OptionVerdictCase{"bareKeyIsOff", "AUTOCALC", OptionKey::AutoCalc, kApplied, "AUTOCALC", "", "off"},
        OptionVerdictCase{"secondEqualsCutsValue", "AutoFocus = Y = N", OptionKey::AutoFocus, kApplied, "AutoFocus", "Y", "on"},
        OptionVerdictCase{"formatLowerLetter", "Format = s", OptionKey::Format, kApplied, "Format", "s", "S"},
        OptionVerdictCase{"formatGrouped", "FORMAT=G", OptionKey::Format, kApplied, "FORMAT", "G", "G"},
        OptionVerdictCase{"formatWord", "Format = Auto", OptionKey::Format, OptionLineFault::FormatNotLetter, "Format", "Auto", ""},
        OptionVerdictCase{"formatEmpty", "Format =", OptionKey::Format, OptionLineFault::FormatNotLetter, "Format", "", ""},
        OptionVerdictCase{"formatOtherLetter", "Format = X = S", OptionKey::Format, OptionLineFault::FormatNotLetter, "Format", "X", ""},
        OptionVerdictCase{"viewerCutAtEquals", "FileViewer = C:\\Tools\\view.exe /a=1", OptionKey::FileViewer, kApplied,
                          "FileViewer", "C:\\Tools\\view.exe /a", "C:\\Tools\\view.exe /a"},
        OptionVerdictCase{"editorUnquotedKeepsCase", "fileeditor = \"C:\\Program Files\\Ed.exe\"", OptionKey::FileEditor, kApplied,
                          "fileeditor", "\"C:\\Program Files\\Ed.exe\"", "C:\\Program Files\\Ed.exe"},
        OptionVerdictCase{"emptyViewer", "FileViewer =", OptionKey::FileViewer, OptionLineFault::EmptyProgram, "FileViewer", "", ""},
        OptionVerdictCase{"bareEditorKey", "FileEditor", OptionKey::FileEditor, OptionLineFault::EmptyProgram, "FileEditor", "", ""},
        // Not empty until the quotes are gone: the reader stores the empty program.
        OptionVerdictCase{"quotesOnly", "FileEditor = \"\"", OptionKey::FileEditor, kApplied, "FileEditor", "\"\"", ""},
        OptionVerdictCase{"unknownKey", "Colour = blue", OptionKey::None, OptionLineFault::UnknownKey, "Colour", "blue", ""},
        OptionVerdictCase{"noKey", "= Y", OptionKey::None, OptionLineFault::UnknownKey, "", "Y", ""},
        OptionVerdictCase{"blankInsideKey", "AUTO CALC = N", OptionKey::None, OptionLineFault::UnknownKey, "AUTO CALC", "N", ""},
        OptionVerdictCase{"longerKey", "AutoCalcX = N", OptionKey::None, OptionLineFault::UnknownKey, "AutoCalcX", "N", ""},
        // Only a..z are upper-cased; a byte above 127 is no blank and stays in the key.
        OptionVerdictCase{"latin1Blank", "autocalc\xa0 = N", OptionKey::None, OptionLineFault::UnknownKey, "autocalc\xa0", "N", ""},
        OptionVerdictCase{"dotlessI", "F\xc4\xb1leViewer = x", OptionKey::None, OptionLineFault::UnknownKey, "F\xc4\xb1leViewer", "x", ""}),
    [](const auto& info) { return info.param.name; });

TEST(OptionsFile, ReadsFromTheDataFolderAndReportsAMissingFile) {
    // The folder starts without Quorvan.txt, so the missing-file half must run before WriteData()
    // creates the file.
    TempDataFolder data;
    const DataPaths paths = data.paths();
    try {
        LoadOptionsFile(paths, DefaultOptions());
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + paths.dataPath + "Quorvan.txt");
    }
    // The lines end in CR LF. AutoCalc would be off even if the CR stayed in the value, but G with
    // a CR behind it would no longer be a single letter, so the format shows that it is dropped.
    // Single quotes are removed like double ones.
    data.WriteData("Quorvan.txt", "; Quorvan options\r\nAutoCalc = N\r\nFormat = G\r\nFileViewer = 'less'\r\n");
    const Options o = LoadOptionsFile(paths, DefaultOptions());
    EXPECT_FALSE(o.autoCalc);
    EXPECT_TRUE(o.autoFocus);
    EXPECT_EQ(o.startFormat, FormatMode::Grouped);
    EXPECT_EQ(o.fileViewer, "less");
    EXPECT_EQ(o.fileEditor, DefaultFileProgram());
}

struct DigitCase {
    const char* name;
    Lines lines;
    bool digitsList;  // the 2..18 list instead of 0..18
    // Entries are whole numbers written afresh, not the text of the line: "1e1" is listed as "10"
    // and "3.7" as "3".
    std::vector<Text> items;
    // Counts positions in items, not in lines, so skipped lines do not shift it. It is -1 when
    // nothing was accepted and 0 when no accepted line has a mark.
    int defaultIndex;
};
class DigitListTest : public testing::TestWithParam<DigitCase> {};
TEST_P(DigitListTest, Parses) {
    const auto& c = GetParam();
    const DigitList list = c.digitsList ? ParseDigitList(c.lines, kDigitsMin, kDigitsMax, kPoint)
                                        : ParseDigitList(c.lines, kDecimalsMin, kDecimalsMax, kPoint);
    EXPECT_EQ(list.items, c.items);
    EXPECT_EQ(list.defaultIndex, c.defaultIndex);
}
// A value is cut toward zero first and held against the range after: 18.99 becomes 18 and stays,
// -0.5 becomes 0, and in the other list 1.9 becomes 1 and is refused. In laterAcceptedMarkWins the
// marks on 1 and 3 count, while !19 and !x fall away with their lines, which leaves index 2. Equal
// entries are kept, so the mark on the second of three 2s gives index 1.
INSTANTIATE_TEST_SUITE_P(
    Lines, DigitListTest,
    testing::Values(
        DigitCase{"markedDefault", {"0", "!3", "5"}, false, {"0", "3", "5"}, 1},
        DigitCase{"noMarkFirstIsDefault", {"4", "2"}, false, {"4", "2"}, 0},
        DigitCase{"truncatedTowardZero", {"3.7", "-0.5", "2.9"}, false, {"3", "0", "2"}, 0},
        DigitCase{"plainWholeNumbers", {"07", "7.9", "7e0", "+7", "1e1", "  8  "}, false, {"7", "7", "7", "7", "10", "8"}, 0},
        DigitCase{"outOfRangeAndJunkSkipped", {"19", "-1", "abc", "!", "18.99", "1,5"}, false, {"18"}, 0},
        DigitCase{"hugeValuesSkipped", {"!1e30", "1e4000", "-1e30", "4294967298", "1"}, false, {"1"}, 0},
        DigitCase{"blankAfterMark", {"1", "! 6"}, false, {"1", "6"}, 1},
        DigitCase{"laterAcceptedMarkWins", {"!1", "2", "!3", "!19", "!x"}, false, {"1", "2", "3"}, 2},
        DigitCase{"duplicatesStay", {"2", "!2", "2"}, false, {"2", "2", "2"}, 1},
        DigitCase{"markNotFirstIsNoNumber", {" 5!", "4 !"}, false, {}, -1},
        DigitCase{"commentsAndBlanks", {"; list", "", "  !12 ; default"}, false, {"12"}, 0},
        DigitCase{"nothingAcceptable", {"20", "x"}, false, {}, -1},
        DigitCase{"digitsRefuseZeroAndOne", {"!0", "1", "1.9", "2", "18", "19"}, true, {"2", "18"}, 0},
        DigitCase{"digitsMarked", {"4", "!8", "12"}, true, {"4", "8", "12"}, 1}),
    [](const auto& info) { return info.param.name; });

// The verdict that the reader and the CLI's check share: why a line is
// skipped, and the whole number it adds.
struct DigitVerdictCase {
    const char* name;
    std::string line;
    bool digitsList;  // the 2..18 list instead of 0..18
    DigitLineFault fault;
    // Set from the text alone, so a refused line can be marked too; the list must therefore take
    // its default only from accepted lines.
    bool marked;
    // Compared only for accepted lines; the 0 in the other rows is filler.
    int value;          // when accepted
    // Not trimmed: "! 6" leaves " 6", whose blank the number parser then allows.
    std::string entry;  // the text after the mark
};
class DigitLineVerdictTest : public testing::TestWithParam<DigitVerdictCase> {};
TEST_P(DigitLineVerdictTest, NamesFaultMarkAndValue) {
    const auto& c = GetParam();
    const DigitLineVerdict v = c.digitsList ? JudgeDigitLine(c.line, kDigitsMin, kDigitsMax, kPoint)
                                            : JudgeDigitLine(c.line, kDecimalsMin, kDecimalsMax, kPoint);
    EXPECT_EQ(v.fault, c.fault);
    EXPECT_EQ(v.Accepted(), c.fault == DigitLineFault::None);
    EXPECT_EQ(v.marked, c.marked);
    EXPECT_EQ(v.entry, c.entry);
    if (v.Accepted()) EXPECT_EQ(v.value, c.value);
}
constexpr auto kTaken = DigitLineFault::None, kNoNumber = DigitLineFault::NotNumber, kOutside = DigitLineFault::OutOfRange;
// Only one mark is taken: "!!3" leaves "!3", which is no number. A mark behind the digits is part
// of the text, so "5!" fails unmarked. 4294967298 is 2^32 + 2 and would turn into an acceptable 2
// if it were narrowed to 32 bits before the range check, so the check must come first, on the wide
// value.
INSTANTIATE_TEST_SUITE_P(
    Lines, DigitLineVerdictTest,
    testing::Values(
        DigitVerdictCase{"plain", "3", false, kTaken, false, 3, "3"},
        DigitVerdictCase{"marked", "!3", false, kTaken, true, 3, "3"},
        DigitVerdictCase{"blankAfterMark", "! 6", false, kTaken, true, 6, " 6"},
        DigitVerdictCase{"truncatedDown", "3.7", false, kTaken, false, 3, "3.7"},
        DigitVerdictCase{"negativeFractionIsZero", "-0.5", false, kTaken, false, 0, "-0.5"},
        DigitVerdictCase{"justBelowTheTop", "18.99", false, kTaken, false, 18, "18.99"},
        DigitVerdictCase{"exponent", "1e1", false, kTaken, false, 10, "1e1"},
        DigitVerdictCase{"leadingZeroAndSign", "+07", false, kTaken, false, 7, "+07"},
        DigitVerdictCase{"bareMark", "!", false, kNoNumber, true, 0, ""},
        DigitVerdictCase{"secondMarkIsText", "!!3", false, kNoNumber, true, 0, "!3"},
        DigitVerdictCase{"markNotFirst", "5!", false, kNoNumber, false, 0, "5!"},
        DigitVerdictCase{"word", "abc", false, kNoNumber, false, 0, "abc"},
        DigitVerdictCase{"otherDecimalSeparator", "1,5", false, kNoNumber, false, 0, "1,5"},
        DigitVerdictCase{"aboveRange", "19", false, kOutside, false, 0, "19"},
        DigitVerdictCase{"belowRange", "-1", false, kOutside, false, 0, "-1"},
        DigitVerdictCase{"markedOutOfRange", "!19", false, kOutside, true, 0, "19"},
        DigitVerdictCase{"hugeIsOutsideNotWrapped", "1e30", false, kOutside, false, 0, "1e30"},
        DigitVerdictCase{"beyondInt", "4294967298", false, kOutside, false, 0, "4294967298"},
        DigitVerdictCase{"digitsRefuseOne", "1.9", true, kOutside, false, 0, "1.9"},
        DigitVerdictCase{"digitsTakeTwo", "!2", true, kTaken, true, 2, "2"},
        DigitVerdictCase{"digitsTakeEighteen", "18", true, kTaken, false, 18, "18"}),
    [](const auto& info) { return info.param.name; });

TEST(DigitList, FollowsTheDecimalSeparator) {
    // With the comma setting "2,5" is two and a half and is cut to 2, while "3.5" is no number and
    // drops out, the reverse of the result with a point.
    EXPECT_EQ(ParseDigitList({"2,5", "3.5"}, kDecimalsMin, kDecimalsMax, kComma).items, (std::vector<Text>{"2"}));
}

TEST(DigitList, LoadsBothFilesFromTheDataFolder) {
    TempDataFolder data;
    const DataPaths paths = data.paths();
    // 19 is above the maximum of 18 and is skipped, and the comment after !2 is cut before the
    // number is read. The default is the third entry, index 2.
    data.WriteData("DecDigit.txt", "0\r\n1\r\n!2 ; default\r\n19\r\n");
    // 1 is a good entry for decimals but below the minimum of 2 here, so the marked 18 ends up at
    // index 1.
    data.WriteData("TotDigit.txt", "1\r\n3\r\n!18\r\n");
    const DigitList decimals = LoadDecimalsList(paths, kPoint);
    EXPECT_EQ(decimals.items, (std::vector<Text>{"0", "1", "2"}));
    EXPECT_EQ(decimals.defaultIndex, 2);
    const DigitList digits = LoadDigitsList(paths, kPoint);
    EXPECT_EQ(digits.items, (std::vector<Text>{"3", "18"}));
    EXPECT_EQ(digits.defaultIndex, 1);
    // Remove() is given a path that includes the data folder, while WriteData() takes the bare
    // file name.
    data.Remove("QuorvanData/TotDigit.txt");
    try {
        // DecDigit.txt is still there; the digits list must fail for its own file and name it,
        // without falling back on the list loaded before.
        LoadDigitsList(paths, kPoint);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + paths.dataPath + "TotDigit.txt");
    }
}
