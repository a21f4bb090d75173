/*
 * Checks how the chosen defaults are written back into data files as one-character marks and
 * option lines, first on single lines and then on whole files. Tables of rows feed one line and a
 * choice to the line functions and compare both the new text and the changed flag. The fixture
 * then fills a temporary folder, runs SaveDefaults and compares the files byte for byte. The
 * expected save order is options, dimensions, decimals, total digits, then the unit file of the
 * chosen dimension. A failure ends the save at that file, so earlier files stay rewritten and
 * later ones keep their old content. The last tests read the result back through the loaders to
 * show that the next start gets the saved choices.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/Options.h"
#include "data/SaveDefaults.h"
#include "data/UnitData.h"
#include "number/Error.h"
#include "support/TempDataFolder.h"

namespace quorvan {
namespace {

// One case for MoveDefaultMark: line, name and mark go in, after and changed are expected back.
// The label becomes the last part of the test's name, so it must be unique within its suite and
// hold letters, digits or underscores.
struct MarkRow {
    const char* label;
    std::string line;
    std::string name;
    char mark;
    std::string after;  // expected line
    bool changed;
};

// GoogleTest finds this overload through the row's namespace and prints it when a row fails. The
// quotes make leading and trailing blanks visible, which many rows turn on.
void PrintTo(const MarkRow& r, std::ostream* os) { *os << "'" << r.line << "' name '" << r.name << "' mark " << r.mark; }

// The empty fixture ties the row type to the test body, so that the two instantiations below can
// share one body under different prefixes.
class MoveDefaultMarkTable : public ::testing::TestWithParam<MarkRow> {};

TEST_P(MoveDefaultMarkTable, RewritesLine) {
    const MarkRow& r = GetParam();
    const LineEdit e = MoveDefaultMark(r.line, r.name, r.mark);
    EXPECT_EQ(e.line, r.after);
    // The flag is checked apart from the text because a save decides from it whether a file needs
    // writing: right text with a wrong flag would still lose or repeat a write.
    EXPECT_EQ(e.changed, r.changed);
}

// A mark takes the place of the last blank before the name where there is one, so the columns
// hold: three blanks and Mass are 7 characters before and after. A name at the start of the line
// has no blank to give up, and the line grows by one. A mark that comes off leaves a blank, never
// a shorter line.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, MoveDefaultMarkTable,
    ::testing::Values(
        MarkRow{"MarkedNameStays", "!Length, len.txt", "Length", '!', "!Length, len.txt", false},
        MarkRow{"OtherNameLosesTheMark", "!Length, len.txt", "Mass", '!', " Length, len.txt", true},
        MarkRow{"BlankBeforeNameBecomesTheMark", " Mass, mass.txt ; kg", "Mass", '!', "!Mass, mass.txt ; kg", true},
        MarkRow{"MarkInsertedBeforeUnindentedName", "Mass, mass.txt", "Mass", '!', "!Mass, mass.txt", true},
        MarkRow{"LastBlankBeforeNameBecomesTheMark", "   Mass", "Mass", '!', "  !Mass", true},
        MarkRow{"NameCaseCounts", "mass, mass.txt", "Mass", '!', "mass, mass.txt", false},
        MarkRow{"CommentLineUntouched", "; Mass, mass.txt", "Mass", '!', "; Mass, mass.txt", false},
        MarkRow{"EmptyNameUnmarksOthers", "!Length, len.txt", "", '!', " Length, len.txt", true},
        MarkRow{"EmptyNameMarksEmptyFirstField", ", odd.txt", "", '!', "!, odd.txt", true}),
    [](const auto& info) { return std::string(info.param.label); });

// These rows fix what counts as the name: the whole first field, compared byte for byte, after one
// mark character at most. Loosening the comparison to numbers, to case or to a part of the field
// would break several of them.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, MoveDefaultMarkTable,
    ::testing::Values(
        // A tab before the name is replaced by the mark; the line keeps its length.
        MarkRow{"TabBecomesTheMark", "\tMass, mass.txt", "Mass", '!', "!Mass, mass.txt", true},
        // A line whose first field is empty gets the mark first, leading blanks aside.
        MarkRow{"EmptyFirstFieldAfterBlanksMarkedFirst", "   , odd.txt", "", '!', "!   , odd.txt", true},
        // A mark inside a comment or on a comment-only line is never seen.
        MarkRow{"MarkInCommentUnseen", "Mass ; !Length", "Length", '!', "Mass ; !Length", false},
        MarkRow{"MarkOnCommentOnlyLineUnseen", "  ; !Length", "", '!', "  ; !Length", false},
        MarkRow{"EmptyLine", "", "", '!', "", false},
        MarkRow{"BlankLine", "   ", "", '!', "   ", false},
        // The digit list's "! 2": the blank makes it another name, so the mark
        // comes off first and goes back on directly before the number next time.
        MarkRow{"MarkBeforeBlankComesOff", "! 2", "2", '!', "  2", true},
        MarkRow{"MarkGoesDirectlyBeforeNumber", "  2", "2", '!', " !2", true},
        MarkRow{"MarkedNumberStays", " !2", "2", '!', " !2", false},
        // Spellings of a number other than the list's item are other names.
        MarkRow{"LeadingZeroIsOtherName", "!02", "2", '!', " 02", true},
        MarkRow{"DecimalSpellingIsOtherName", "2.0", "2", '!', "2.0", false},
        // A number that contains the name further on is not the name.
        MarkRow{"NumberContainingNameIsOtherName", "12", "2", '!', "12", false},
        // Units: one mark per line; the second mark character belongs to the name.
        MarkRow{"SecondMarkCharacterBelongsToName", "<>Foot, 3.28", ">Foot", '<', "<>Foot, 3.28", false},
        MarkRow{"OtherNameLosesFromMarkKeepsToMark", "<>Foot, 3.28", "Foot", '<', " >Foot, 3.28", true},
        // MoveDefaultMark alone never reads a '>' line as the From name's: the
        // From pass of a unit file does, through MoveFromMark (below).
        MarkRow{"ToMarkIsNoFromMark", ">Foot, 0.3048", "Foot", '<', ">Foot, 0.3048", false},
        MarkRow{"UnitNameCaseCounts", "Foot, 0.3048", "foot", '<', "Foot, 0.3048", false},
        // Everything after the entry stays, further fields and comment included.
        MarkRow{"FurtherFieldsAndCommentKept", "Foot, 0.3048, 0, 1 ; Foot", "Foot", '>', ">Foot, 0.3048, 0, 1 ; Foot", true},
        // Bytes of any 8-bit code page compare as they are.
        MarkRow{"CodePageBytesCompareAsTheyAre", " M\xE8tre, 1", "M\xE8tre", '<', "<M\xE8tre, 1", true},
        MarkRow{"NameInOtherEncodingIsOtherName", "<M\xE8tre, 1", "M\xC3\xA8tre", '<', " M\xE8tre, 1", true}),
    [](const auto& info) { return std::string(info.param.label); });

// The '<' pass moves the mark from metre to inch and leaves foot's '>' alone. The '>' pass then
// clears foot, but inch already begins with '<', which makes it another name for this pass, so it
// gets no second mark.
TEST(MoveDefaultMark, UnitFileTwoPassesWithSameUnitOnBothSides) {
    const std::vector<std::string> read = {"<metre, 1", ">foot, 0.3048", " inch, 0.0254"};
    const std::vector<std::string> afterFrom = {" metre, 1", ">foot, 0.3048", "<inch, 0.0254"};
    const std::vector<std::string> afterTo = {" metre, 1", " foot, 0.3048", "<inch, 0.0254"};
    // The second pass works on the output of the first, so their order matters: with '>' first,
    // inch would end up as ">inch" and the '<' pass would leave it so.
    std::vector<std::string> lines = read;
    for (auto& l : lines) l = MoveDefaultMark(l, "inch", '<').line;
    EXPECT_EQ(lines, afterFrom);
    for (auto& l : lines) l = MoveDefaultMark(l, "inch", '>').line;
    EXPECT_EQ(lines, afterTo);
}

// One case for MoveFromMark. It needs the To name as well as the From name, because a '>' on the
// From unit's line is taken over when the two differ and kept when they are equal.
struct FromMarkRow {
    const char* label;
    std::string line, from, to, after;
    bool changed;
};

void PrintTo(const FromMarkRow& r, std::ostream* os) { *os << "'" << r.line << "' from '" << r.from << "' to '" << r.to << "'"; }

// A fixture of its own is needed because the parameter type differs from the other mark table.
class MoveFromMarkTable : public ::testing::TestWithParam<FromMarkRow> {};

TEST_P(MoveFromMarkTable, RewritesLine) {
    const FromMarkRow& r = GetParam();
    const LineEdit e = MoveFromMark(r.line, r.from, r.to);
    EXPECT_EQ(e.line, r.after);
    EXPECT_EQ(e.changed, r.changed);
}

// The first and third rows have the same line and From unit and differ in the To unit alone: with
// Metre the '>' turns into '<', with Foot it stays. Without the first case, swapping the two units
// would leave the From side with no mark.
INSTANTIATE_TEST_SUITE_P(
    Rows, MoveFromMarkTable,
    ::testing::Values(
        // The swap: the From unit still carries the To mark, which becomes the From mark.
        FromMarkRow{"ToMarkOfTheFromUnitBecomesTheFromMark", ">Foot, 0.3048", "Foot", "Metre", "<Foot, 0.3048", true},
        FromMarkRow{"ColumnsAndCommentKept", "  >Foot, 0.3048 ; >Foot", "Foot", "Metre", "  <Foot, 0.3048 ; >Foot", true},
        // One line holds one mark: the same unit on both sides keeps the one it has.
        FromMarkRow{"SameUnitKeepsTheToMark", ">Foot, 0.3048", "Foot", "Foot", ">Foot, 0.3048", false},
        // Every other line as MoveDefaultMark with '<' has it.
        FromMarkRow{"ToMarkOfAnotherUnitStays", ">Foot, 0.3048", "Metre", "Foot", ">Foot, 0.3048", false},
        FromMarkRow{"LongerNameIsAnotherUnit", ">Footage, 1", "Foot", "Metre", ">Footage, 1", false},
        FromMarkRow{"OldFromMarkComesOff", "<Metre, 1", "Foot", "Metre", " Metre, 1", true},
        FromMarkRow{"PlainLineOfTheFromUnitMarked", "Foot, 0.3048", "Foot", "Metre", "<Foot, 0.3048", true},
        FromMarkRow{"ToMarkInACommentUnseen", "; >Foot", "Foot", "Metre", "; >Foot", false}),
    [](const auto& info) { return std::string(info.param.label); });

// One case for the option lines. The choices are the same for all rows and are set in the test
// body; name is the label used in the test's name.
struct OptionRow {
    const char* name;
    std::string line;
    std::string after;
    bool changed;
};

void PrintTo(const OptionRow& r, std::ostream* os) { *os << "'" << r.line << "'"; }

// Runs the two option functions one after the other, the way a line has to pass through them: one
// picks the new text, the other joins it with the line's old comment.
class OptionLineTable : public ::testing::TestWithParam<OptionRow> {};

// With AutoCalc on and Fixed checked, as the worked table has it; lines that
// are no AutoCalc/AutoFocus/Format line stay as read.
TEST_P(OptionLineTable, RewritesLine) {
    const OptionRow& r = GetParam();
    // With these choices the three possible texts are "AutoCalc = Y", "AutoFocus = N" and "Format
    // = F", which the expected lines below are built on.
    SaveChoices c;
    c.autoCalc = true;
    c.autoFocus = false;
    c.format = FormatMode::Fixed;
    const Text text = OptionLineFor(r.line, c);
    // An empty text means that the line belongs to none of the three options. It must not reach
    // ReplaceOptionLine, so the line is passed on unchanged with the flag false.
    const LineEdit e = text.empty() ? LineEdit{r.line, false} : ReplaceOptionLine(r.line, text);
    EXPECT_EQ(e.line, r.after);
    EXPECT_EQ(e.changed, r.changed);
}

// The new line is the option text, then " ;" and the trimmed comment. For the Format row the
// comment is what stands between the first and second ';', so "see read-me" is lost. Saving the
// result again gives the same line, as the second row shows.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, OptionLineTable,
    ::testing::Values(
        OptionRow{"AutoCalcTurnedOnCommentKept", "AutoCalc = N ; recalc while typing", "AutoCalc = Y ;recalc while typing", true},
        OptionRow{"AutoCalcUnchanged", "AutoCalc = Y ;recalc while typing", "AutoCalc = Y ;recalc while typing", false},
        OptionRow{"LowerCaseKeyRewritten", "  autocalc=y", "AutoCalc = Y", true},
        OptionRow{"FormatSecondCommentDropped", "Format = G ; A, S, F or G ; see read-me", "Format = F ;A, S, F or G", true},
        OptionRow{"OtherKeyUntouched", "FileViewer = Notepad", "FileViewer = Notepad", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The changed flag comes from comparing whole lines, not values: "AutoCalc = Y " already holds the
// right value and is still rewritten to the one fixed spelling.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, OptionLineTable,
    ::testing::Values(
        // A longer key with the same beginning counts as the key's line.
        OptionRow{"LongerKeyCounts", "AutoCalcDelay = 5", "AutoCalc = Y", true},
        OptionRow{"UpperCaseKeyRewritten", "AUTOFOCUS = Y", "AutoFocus = N", true},
        OptionRow{"AutoFocusUnchanged", "AutoFocus = N", "AutoFocus = N", false},
        // A trailing blank or a trailing comment-less ';' is a difference too.
        OptionRow{"TrailingBlankIsADifference", "AutoCalc = Y ", "AutoCalc = Y", true},
        OptionRow{"EmptyCommentIsADifference", "AutoCalc = Y ;", "AutoCalc = Y", true},
        OptionRow{"CompactSpellingRewritten", "Format=F;  fixed  ", "Format = F ;fixed", true},
        // Comments and blank lines are left alone, keys inside comments too.
        OptionRow{"KeyInCommentLineUntouched", "; AutoCalc = N", "; AutoCalc = N", false},
        OptionRow{"BlankLineUntouched", "   ", "   ", false},
        OptionRow{"KeyInCommentUntouched", "FileEditor = kate ; AutoCalc", "FileEditor = kate ; AutoCalc", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The old value plays no part, which is why the input can hold "x", and the key is found in lower
// case but written back as "Format".
TEST(OptionLineFor, FormatFollowsCheckedRadioButton) {
    SaveChoices c;
    const std::vector<std::pair<FormatMode, std::string>> rows = {{FormatMode::Auto, "Format = A"},
                                                                   {FormatMode::Fixed, "Format = F"},
                                                                   {FormatMode::Grouped, "Format = G"},
                                                                   {FormatMode::Scientific, "Format = S"}};
    for (const auto& [format, text] : rows) {
        c.format = format;
        EXPECT_EQ(OptionLineFor("format = x", c), text);
    }
}

// AutoCalc occurs twice, in two spellings, to show that both lines are rewritten. There is no
// AutoFocus line, to show that a save adds none.
const char* kOptions =
    "; Quorvan master options\r\n"
    "\r\n"
    "AutoCalc = N ; recalc while typing\r\n"
    "FileViewer = Notepad\r\n"
    "Format = G ; A, S, F or G ; see read-me\r\n"
    "autocalc=n\r\n";
// Positions count the entries without the comment line: Length is 0, Mass 1, the dashes 2 and
// Temperature 3. The two blanks before Mass give the mark a place to go.
const char* kDimens =
    "; dimensions\r\n"
    "!Length, len.txt\r\n"
    "  Mass ; weights\r\n"
    "----------\r\n"
    "Temperature\r\n";
// Item 3 has no blank before it and a comment after it, so marking it must insert a character and
// keep the rest of the line.
const char* kDecimals = "0\r\n1\r\n!2\r\n3 ; three\r\n";
const char* kDigits = "2\r\n!3\r\n  4\r\n";
// The four units cover the four starting points of a line: a From mark, a To mark, a tab and no
// indent.
const char* kMass =
    "; base unit kilogram\r\n"
    "<kilogram, 1\r\n"
    ">gram, 1000\r\n"
    "\tpound, 2.20462262\r\n"
    "ounce, 35.2739619 ; avoirdupois\r\n";

// Gives a test a folder of data files and a matching set of choices that differ from the marks in
// those files, so an ordinary save has all five files to rewrite.
class SaveDefaultsTest : public ::testing::Test {
protected:
    // Tests also call this directly to return to the starting point halfway through, so it must
    // set the full content of all the files and all the choices, not just fill in what is lacking.
    void SetUp() override {
        data.WriteData("Quorvan.txt", kOptions);
        data.WriteData("Dimens.txt", kDimens);
        data.WriteData("DecDigit.txt", kDecimals);
        data.WriteData("TotDigit.txt", kDigits);
        data.WriteData("UnitData/Mass.txt", kMass);
        // This unit file belongs to the dimension that is not selected, so a save for Mass has to
        // leave it as it is.
        data.WriteData("UnitData/len.txt", "metre, 1\r\n");

        choices.autoCalc = true;
        choices.autoFocus = false;
        choices.format = FormatMode::Fixed;
        choices.dimensionIndex = 1;
        choices.dimensionName = "Mass";
        choices.dimensionFile = "Mass.txt";
        choices.decimalsEntry = "3";
        choices.digitsEntry = "4";
        choices.fromUnit = "pound";
        choices.toUnit = "ounce";
    }

    // Counts the files written (a write starts with its temporary file).
    WriteFault CountWrites(std::vector<std::string>& written) {
        // The hook runs at the steps of a write; returning true makes that step fail and false
        // lets it go on, so this one only watches. It holds a reference to the vector, which must
        // therefore outlive the returned function. The recorded path is the final file's, not the
        // temporary one's.
        return [&written](WritePoint& at) {
            if (at.step == WriteStep::CreateTemporary) written.push_back(at.path);
            return false;
        };
    }

    // Returns the message of the Error that a save throws, or an empty text when it succeeds. An
    // exception of another type is not caught here and fails the test.
    std::string ErrorOf(const WriteFault& fault = {}) {
        try {
            SaveDefaults(data.paths(), choices, fault);
        } catch (const Error& e) {
            return e.what();
        }
        return "";
    }

    test::TempDataFolder data;
    SaveChoices choices;
};

// What one save with the fixture's choices makes of kOptions. Both AutoCalc lines end in the same
// spelling, and the second comment of the Format line is gone.
const char* kOptionsSaved =
    "; Quorvan master options\r\n"
    "\r\n"
    "AutoCalc = Y ;recalc while typing\r\n"
    "FileViewer = Notepad\r\n"
    "Format = F ;A, S, F or G\r\n"
    "AutoCalc = Y\r\n";
// The mark takes the second of the two blanks before Mass, and Length keeps a blank where its mark
// was, so the names stay in their columns.
const char* kDimensSaved =
    "; dimensions\r\n"
    " Length, len.txt\r\n"
    " !Mass ; weights\r\n"
    "----------\r\n"
    "Temperature\r\n";
const char* kDecimalsSaved = "0\r\n1\r\n 2\r\n!3 ; three\r\n";
const char* kDigitsSaved = "2\r\n 3\r\n !4\r\n";
// The tab before pound has become '<', while ounce had nothing to replace and moves right by one
// character.
const char* kMassSaved =
    "; base unit kilogram\r\n"
    " kilogram, 1\r\n"
    " gram, 1000\r\n"
    "<pound, 2.20462262\r\n"
    ">ounce, 35.2739619 ; avoirdupois\r\n";

TEST_F(SaveDefaultsTest, RewritesMarksKeepingCommentsAndOrderAndSecondSaveWritesNothing) {
    std::vector<std::string> written;
    SaveDefaults(data.paths(), choices, CountWrites(written));
    const DataPaths p = data.paths();
    // The comparison covers the order too, which the failure tests below depend on when they say
    // which files are already rewritten.
    EXPECT_EQ(written, (std::vector<std::string>{p.dataPath + "Quorvan.txt", p.dataPath + "Dimens.txt",
                                                 p.dataPath + "DecDigit.txt", p.dataPath + "TotDigit.txt",
                                                 p.unitDataPath + "Mass.txt"}));
    EXPECT_EQ(data.ReadData("Quorvan.txt"), kOptionsSaved);
    EXPECT_EQ(data.ReadData("Dimens.txt"), kDimensSaved);
    EXPECT_EQ(data.ReadData("DecDigit.txt"), kDecimalsSaved);
    EXPECT_EQ(data.ReadData("TotDigit.txt"), kDigitsSaved);
    EXPECT_EQ(data.ReadData("UnitData/Mass.txt"), kMassSaved);
    EXPECT_EQ(data.ReadData("UnitData/len.txt"), "metre, 1\r\n");

    written.clear();
    SaveDefaults(data.paths(), choices, CountWrites(written));
    // The streamed front() is evaluated only when the expectation fails, which means that the
    // vector has an element to show.
    EXPECT_TRUE(written.empty()) << written.front();
    EXPECT_EQ(data.ReadData("Dimens.txt"), kDimensSaved);
}

// Three files need a change here and two do not. The two must be absent from the list of writes,
// and Dimens.txt must even keep its LF endings, which any rewrite would have turned into CR LF.
TEST_F(SaveDefaultsTest, UnchangedFilesAreNotWritten) {
    data.WriteData("Quorvan.txt", "AutoCalc = N\r\nFormat = F\r\n");  // no AutoFocus line: none is added
    data.WriteData("Dimens.txt", "Length, len.txt\n!Mass\n");         // LF endings stay, as nothing changes
    // The fixture's digits choice is 4, which already carries the mark in this text.
    data.WriteData("TotDigit.txt", "2\r\n3\r\n !4\r\n");
    std::vector<std::string> written;
    SaveDefaults(data.paths(), choices, CountWrites(written));
    const DataPaths p = data.paths();
    EXPECT_EQ(written, (std::vector<std::string>{p.dataPath + "Quorvan.txt", p.dataPath + "DecDigit.txt",
                                                 p.unitDataPath + "Mass.txt"}));
    EXPECT_EQ(data.ReadData("Quorvan.txt"), "AutoCalc = Y\r\nFormat = F\r\n");
    EXPECT_EQ(data.ReadData("Dimens.txt"), "Length, len.txt\n!Mass\n");
}

TEST_F(SaveDefaultsTest, WrittenFilesEndEveryLineWithCrLf) {
    // LF, CR and a missing final break all come back as CR LF once the file changes.
    data.WriteData("DecDigit.txt", "0\n1\r!2\r\n3");
    // The To unit, ounce, has no line in this file. The save does not treat that as an error; it
    // writes the From mark and no To mark.
    data.WriteData("UnitData/Mass.txt", "kilogram, 1\npound, 2.2");
    SaveDefaults(data.paths(), choices);
    EXPECT_EQ(data.ReadData("DecDigit.txt"), "0\r\n1\r\n 2\r\n!3\r\n");
    EXPECT_EQ(data.ReadData("UnitData/Mass.txt"), "kilogram, 1\r\n<pound, 2.2\r\n");
}

TEST_F(SaveDefaultsTest, DigitLineWithBlankAfterMarkSettlesInTwoSaves) {
    data.WriteData("TotDigit.txt", "! 4\r\n2\r\n");
    // The content after the first, second and third save. The first removes the mark from "! 4",
    // the second puts it directly before the 4, and the third finds nothing to do.
    const std::vector<std::string> expected = {"  4\r\n2\r\n", " !4\r\n2\r\n", " !4\r\n2\r\n"};
    for (size_t round = 0; round < expected.size(); ++round) {
        std::vector<std::string> written;
        SaveDefaults(data.paths(), choices, CountWrites(written));
        EXPECT_EQ(data.ReadData("TotDigit.txt"), expected[round]) << "save " << round + 1;
        // The first save writes other files as well, so the test looks for this one path instead
        // of expecting an empty list.
        const bool wroteDigits =
            std::find(written.begin(), written.end(), data.paths().dataPath + "TotDigit.txt") != written.end();
        EXPECT_EQ(wroteDigits, round < 2) << "save " << round + 1;
    }
}

// Whichever step of the write fails, the message is the same and the target keeps its old bytes.
// There is no rollback across files: the two saved before it stay new, the two after it stay old.
TEST_F(SaveDefaultsTest, FailedWriteKeepsOriginalAndEarlierFilesStayRewritten) {
    const std::string target = data.paths().dataPath + "DecDigit.txt";
    for (WriteStep failing : {WriteStep::CreateTemporary, WriteStep::WriteBytes, WriteStep::Flush, WriteStep::Replace}) {
        // The previous round has already rewritten the first two files, so without a reset their
        // checks would prove nothing about this round.
        SetUp();
        // The path is tested along with the step; otherwise the failure would strike Quorvan.txt,
        // the first file written.
        const WriteFault fault = [&](WritePoint& at) { return at.step == failing && at.path == target; };
        EXPECT_EQ(ErrorOf(fault), "Cannot create file " + target);
        EXPECT_EQ(data.ReadData("Quorvan.txt"), kOptionsSaved);
        EXPECT_EQ(data.ReadData("Dimens.txt"), kDimensSaved);
        EXPECT_EQ(data.ReadData("DecDigit.txt"), kDecimals);
        EXPECT_EQ(data.ReadData("TotDigit.txt"), kDigits);
        EXPECT_EQ(data.ReadData("UnitData/Mass.txt"), kMass);
        // No temporary file is left beside the original.
        size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(data.path() / "QuorvanData"))
            ++files;
        // The iterator does not go into subfolders, so UnitData counts as one entry whatever it
        // holds. A leftover temporary file would make six.
        EXPECT_EQ(files, 5u);  // four data files and UnitData
    }
}

// Refusal depends on having something to write, not on the flag alone. The same folder is used
// through two sets of paths, one of them marked read-only.
TEST_F(SaveDefaultsTest, AReadOnlyFolderIsNeverWrittenButASaveWithNothingToWriteSucceeds) {
    DataPaths readOnly = data.paths();
    readOnly.readOnly = true;
    const auto before = test::FolderTree(data.path());
    std::vector<std::string> written;
    try {
        SaveDefaults(readOnly, choices, CountWrites(written));
        // The message is checked inside the catch block, so a save that returned normally would
        // skip that check unless it is made a failure here.
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + readOnly.dataPath + "Quorvan.txt");
    }
    // The refusal comes before the step that creates the temporary file, so the hook has recorded
    // nothing.
    EXPECT_TRUE(written.empty()) << written.front();
    EXPECT_EQ(test::FolderTree(data.path()), before);

    // Already holding these choices: nothing to write, nothing to refuse.
    SaveDefaults(data.paths(), choices);
    const auto saved = test::FolderTree(data.path());
    SaveDefaults(readOnly, choices, CountWrites(written));
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(test::FolderTree(data.path()), saved);
}

TEST_F(SaveDefaultsTest, MissingFileEndsSaveThere) {
    // Remove and Exists take paths from the root of the temporary folder, while WriteData and
    // ReadData start inside QuorvanData; hence the longer path here.
    data.Remove("QuorvanData/TotDigit.txt");
    EXPECT_EQ(ErrorOf(), "Cannot open file " + data.paths().dataPath + "TotDigit.txt");
    EXPECT_EQ(data.ReadData("Quorvan.txt"), kOptionsSaved);
    EXPECT_EQ(data.ReadData("DecDigit.txt"), kDecimalsSaved);
    EXPECT_EQ(data.ReadData("UnitData/Mass.txt"), kMass);
    // A save rewrites files that exist and must not create a missing one.
    EXPECT_FALSE(data.Exists("QuorvanData/TotDigit.txt"));

    SetUp();
    data.Remove("QuorvanData/Quorvan.txt");
    EXPECT_EQ(ErrorOf(), "Cannot open file " + data.paths().dataPath + "Quorvan.txt");
    // Quorvan.txt is read first, so when it is missing the save ends before the dimension list is
    // touched.
    EXPECT_EQ(data.ReadData("Dimens.txt"), kDimens);
}

TEST_F(SaveDefaultsTest, NoDimensionSelectedFailsAtUnitFileAfterTheOtherFiles) {
    // With no selection the index is -1, and the save notices this when it needs the unit file. By
    // then the other four files are done, as the checks on Quorvan.txt, Dimens.txt and
    // TotDigit.txt show.
    choices.dimensionIndex = -1;
    choices.dimensionName.clear();
    choices.dimensionFile.clear();
    choices.fromUnit.clear();
    choices.toUnit.clear();
    EXPECT_EQ(ErrorOf(), "List index out of bounds (-1)");
    EXPECT_EQ(data.ReadData("Quorvan.txt"), kOptionsSaved);
    // The empty name takes the mark off; the line's columns stay.
    EXPECT_EQ(data.ReadData("Dimens.txt"), "; dimensions\r\n Length, len.txt\r\n  Mass ; weights\r\n----------\r\nTemperature\r\n");
    EXPECT_EQ(data.ReadData("TotDigit.txt"), kDigitsSaved);
    EXPECT_EQ(data.ReadData("UnitData/Mass.txt"), kMass);
}

TEST_F(SaveDefaultsTest, SeparatorDimensionTriesToReadTheUnitFolder) {
    // Entry 2 is the dashed line, which the save treats like any other name: it gets the default
    // mark. The expected path is the unit folder with no file name after it, and that cannot be
    // opened as a file.
    choices.dimensionIndex = 2;
    choices.dimensionName = "----------";
    choices.dimensionFile.clear();
    choices.fromUnit.clear();
    choices.toUnit.clear();
    EXPECT_EQ(ErrorOf(), "Cannot open file " + data.paths().unitDataPath);
    EXPECT_EQ(data.ReadData("Dimens.txt"), "; dimensions\r\n Length, len.txt\r\n  Mass ; weights\r\n!----------\r\nTemperature\r\n");
    EXPECT_EQ(data.ReadData("TotDigit.txt"), kDigitsSaved);
    EXPECT_EQ(data.ReadData("UnitData/Mass.txt"), kMass);
}

// A choice that matches no line is not an error: the old marks are still removed and nothing new
// is marked. Here pound even keeps its tab, since "Pound" is another name.
TEST_F(SaveDefaultsTest, NamesMatchingNoLineTakeMarksOff) {
    choices.decimalsEntry.clear();  // negative remembered index
    choices.fromUnit = "Pound";     // case counts
    choices.toUnit.clear();
    SaveDefaults(data.paths(), choices);
    EXPECT_EQ(data.ReadData("DecDigit.txt"), "0\r\n1\r\n 2\r\n3 ; three\r\n");
    EXPECT_EQ(data.ReadData("UnitData/Mass.txt"),
              "; base unit kilogram\r\n kilogram, 1\r\n gram, 1000\r\n\tpound, 2.20462262\r\nounce, 35.2739619 ; avoirdupois\r\n");
}

TEST_F(SaveDefaultsTest, SavedChoicesAreWhatTheReadersLoadNext) {
    // This version has an AutoFocus line, because a save changes existing lines only; without one
    // the choice could not come back from the file.
    data.WriteData("Quorvan.txt", "AutoCalc = Y\r\nAutoFocus = Y ; back to the input\r\nFormat = A\r\nFileViewer = kate\r\n");
    struct Row {
        bool autoCalc, autoFocus;
        FormatMode format;  // the options reader gives it back as the start format
        std::string decimals, digits, from, to;
    };
    // The rows share one set of files, so each later row starts from the marks of the row before.
    // The last three depend on that order: after "<ounce" and ">kilogram", saving kilogram as From
    // must turn its '>' into '<' before ounce can take the '>'.
    const std::vector<Row> rows = {
        {false, true, FormatMode::Fixed, "3", "4", "pound", "ounce"},
        {true, false, FormatMode::Grouped, "0", "2", "gram", "gram"},
        {false, false, FormatMode::Scientific, "1", "3", "kilogram", "pound"},
        {true, true, FormatMode::Auto, "3", "4", "ounce", "kilogram"},
        // Swapped: each side takes the unit that carries the other mark.
        {true, true, FormatMode::Auto, "3", "4", "kilogram", "ounce"},
        {true, true, FormatMode::Auto, "3", "4", "ounce", "kilogram"},
    };
    const Separators seps;
    for (const Row& r : rows) {
        choices.autoCalc = r.autoCalc;
        choices.autoFocus = r.autoFocus;
        choices.format = r.format;
        choices.decimalsEntry = r.decimals;
        choices.digitsEntry = r.digits;
        choices.fromUnit = r.from;
        choices.toUnit = r.to;
        SaveDefaults(data.paths(), choices);

        const Options options = LoadOptionsFile(data.paths(), DefaultOptions());
        EXPECT_EQ(options.autoCalc, r.autoCalc);
        EXPECT_EQ(options.autoFocus, r.autoFocus);
        EXPECT_EQ(options.startFormat, r.format);
        EXPECT_EQ(options.fileViewer, "kate");
        const DigitList decimals = LoadDecimalsList(data.paths(), seps);
        // A negative index means no default was found. The assertion stops the test before the
        // index is cast to an unsigned type and used on the list.
        ASSERT_GE(decimals.defaultIndex, 0);
        EXPECT_EQ(decimals.items[static_cast<size_t>(decimals.defaultIndex)], r.decimals);
        const DigitList digits = LoadDigitsList(data.paths(), seps);
        ASSERT_GE(digits.defaultIndex, 0);
        EXPECT_EQ(digits.items[static_cast<size_t>(digits.defaultIndex)], r.digits);

        const DimensionList dims = LoadDimensionList(data.paths());
        ASSERT_GE(dims.defaultIndex, 0);
        EXPECT_EQ(dims.names[static_cast<size_t>(dims.defaultIndex)], "Mass");
        const UnitTable table = LoadUnitFile(data.paths(), "Mass", "Mass.txt", seps);
        ASSERT_EQ(table.units.size(), 4u);
        EXPECT_EQ(table.units[static_cast<size_t>(table.defaultFrom)].name, r.from);
        // With the same unit on both sides the line keeps one mark, and the
        // reader falls back on the first entry for the other side.
        EXPECT_EQ(table.units[static_cast<size_t>(table.defaultTo)].name, r.from == r.to ? "kilogram" : r.to);
    }
    // The last row sets the values that the file began with, so the one lasting difference is the
    // missing blank after the ';'.
    EXPECT_EQ(data.ReadData("Quorvan.txt"),
              "AutoCalc = Y\r\nAutoFocus = Y ;back to the input\r\nFormat = A\r\nFileViewer = kate\r\n");

    choices.dimensionIndex = 0;
    choices.dimensionName = "Length";
    choices.dimensionFile = "len.txt";
    // With metre on both sides of a file without marks, the From pass comes first and puts '<' on
    // the line, and the To pass then leaves it alone.
    choices.fromUnit = choices.toUnit = "metre";
    SaveDefaults(data.paths(), choices);
    const DimensionList dims = LoadDimensionList(data.paths());
    EXPECT_EQ(dims.defaultIndex, 0);
    EXPECT_EQ(dims.names[0], "Length");
    EXPECT_EQ(data.ReadData("UnitData/len.txt"), "<metre, 1\r\n");
}

// Whatever the two sides and whatever marks the file carried, the next load
// selects the units that were selected at Save, as long as they differ; with
// the same unit on both sides its line keeps one mark and the other side falls
// back on the reader's own default.
TEST_F(SaveDefaultsTest, EveryPairOfUnitsComesBackAfterSave) {
    const std::string file =
        "; lengths\r\n"
        "--- SI ---\r\n"
        "<Metre, 1\r\n"
        ">Foot, 3.280839895\r\n"
        " Inch, 39.37007874\r\n";
    // The dashed heading is an entry like the units and can be selected, so it takes part in the
    // pairs: 4 names on each side make 16 saves.
    const std::vector<std::string> names = {"--- SI ---", "Metre", "Foot", "Inch"};
    choices.dimensionIndex = 0;
    choices.dimensionName = "Length";
    choices.dimensionFile = "len.txt";
    const Separators seps;
    for (const std::string& from : names) {
        for (const std::string& to : names) {
            SCOPED_TRACE("From " + from + ", To " + to);
            // Writing the file afresh makes all pairs start with '<' on Metre and '>' on Foot, so
            // a failing pair does not depend on the ones before it.
            data.WriteData("UnitData/len.txt", file);
            choices.fromUnit = from;
            choices.toUnit = to;
            SaveDefaults(data.paths(), choices);

            const UnitTable table = LoadUnitFile(data.paths(), "Length", "len.txt", seps);
            ASSERT_EQ(table.units.size(), names.size());
            const std::string loadedFrom = table.units[static_cast<size_t>(table.defaultFrom)].name;
            const std::string loadedTo = table.units[static_cast<size_t>(table.defaultTo)].name;
            if (from != to) {
                EXPECT_EQ(loadedFrom, from);
                EXPECT_EQ(loadedTo, to);
            } else {
                // Which side keeps the mark depends on the file. Metre on both sides keeps its '<'
                // and comes back as From; Foot on both sides keeps its '>' and comes back as To.
                EXPECT_TRUE(loadedFrom == from || loadedTo == from) << loadedFrom << " / " << loadedTo;
            }
            // A second Save finds its own marks in place and writes nothing.
            const std::string saved = data.ReadData("UnitData/len.txt");
            SaveDefaults(data.paths(), choices);
            EXPECT_EQ(data.ReadData("UnitData/len.txt"), saved);
        }
    }
}

TEST_F(SaveDefaultsTest, EightBitNamesKeepTheirMarks) {
    // A hex escape in a string literal runs on through any hex digits that follow; the r here, and
    // the blank in the unit name below, end it. A name that went on with a letter from a to f
    // would need the literal split.
    data.WriteData("Dimens.txt", "Mass\r\nTemp\xE9rature, temp.txt\r\n");
    data.WriteData("UnitData/temp.txt", "<Kelvin, 1\r\nDegr\xE9 Celsius, 1, -273.15\r\n");
    choices.dimensionIndex = 1;
    choices.dimensionName = "Temp\xE9rature";
    choices.dimensionFile = "temp.txt";
    choices.fromUnit = "Degr\xE9 Celsius";
    choices.toUnit = "Kelvin";
    SaveDefaults(data.paths(), choices);
    EXPECT_EQ(data.ReadData("Dimens.txt"), "Mass\r\n!Temp\xE9rature, temp.txt\r\n");
    // Kelvin changes sides within one save: the From pass turns its '<' into a blank and the To
    // pass turns that blank into '>'. The blank inside the other unit's name is part of the name,
    // which runs up to the comma.
    EXPECT_EQ(data.ReadData("UnitData/temp.txt"), ">Kelvin, 1\r\n<Degr\xE9 Celsius, 1, -273.15\r\n");
}

}  // namespace
}  // namespace quorvan
