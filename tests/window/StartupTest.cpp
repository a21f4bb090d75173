// Start-up, the failure table of a missing data file, Restart program, the
// start format and the error box's text.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QLocale>
#include <QTest>

#include "support/FormFixture.h"
#include "system/SystemText.h"

namespace quorvan::test {
namespace {

using Start = FormTest;

// The reference state that the other start-up tests depart from: Length is selected, with Metre on
// the left and Millimetre on the right. The input starts at 1, and factors 1 and 1000 make the
// result 1000.
TEST_F(Start, CompleteDataShowsTheDefaultConversion) {
    TConvertForm& f = MakeShown();
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
    EXPECT_EQ(f.windowTitle(), "Quorvan");
    EXPECT_EQ(f.lboDimensions->SelectedIndex(), 0);
    EXPECT_EQ(Items(f.lboUnitsFrom).size(), 6u);
    EXPECT_EQ(f.lboUnitsFrom->SelectedIndex(), 0);
    EXPECT_EQ(f.lboUnitsTo->SelectedIndex(), 2);
    EXPECT_EQ(f.lblFrom->CaptionBytes(), "Metre");
    EXPECT_EQ(f.lblTo->CaptionBytes(), "Millimetre");
    EXPECT_TRUE(f.lblEquals->isVisible());
    EXPECT_EQ(Text(f.edtNumberFrom), "1");
    EXPECT_EQ(Text(f.edtNumberTo), "1000");
    EXPECT_TRUE(f.edtNumberFrom->isEnabled());
    EXPECT_TRUE(f.CopyEnabled());
    EXPECT_EQ(f.mnuEditUnitsList->text(), "&Units: Length");
    EXPECT_FALSE(f.mnuEditUnitsList->isEnabled());  // locked at start
    EXPECT_TRUE(f.mnuAutoCalc->isChecked());
    EXPECT_TRUE(f.mnuAutoFocus->isChecked());
    EXPECT_TRUE(f.radAuto->isChecked());
    // The automatic format uses neither digit list, so both are hidden although their files were
    // loaded.
    EXPECT_FALSE(f.lboDecDigits->isVisible());
    EXPECT_FALSE(f.lboTotDigits->isVisible());
    EXPECT_FALSE(f.lblDecDigits->isVisible());
    EXPECT_TRUE(f.radFixed->isEnabled());
    EXPECT_TRUE(f.radExponent->isEnabled());
    EXPECT_TRUE(f.btnSwapUnits->isEnabled());
    EXPECT_TRUE(f.btnSwapResult->isEnabled());
    EXPECT_EQ(Caption(f.grpNumberFrom), " Value to be converted ");
    EXPECT_EQ(Caption(f.grpNumberTo), " Result ");
    EXPECT_EQ(f.NormalInputColor, QColor(0, 0, 0));
    EXPECT_EQ(TConvertForm::FontColor(f.edtNumberFrom), QColor(0, 0, 0));
    EXPECT_EQ(TConvertForm::MaxLength(f.edtNumberFrom), 25);
    EXPECT_EQ(TConvertForm::MaxLength(f.edtNumberTo), 25);
    EXPECT_EQ(f.ResultNote, "");
    // An assertion that ends the test, because the next line dereferences FromFactors.
    ASSERT_TRUE(f.DimensionFiles && f.CopyTexts && f.FromFactors && f.ToPowers);
    // One entry per row of the unit list, six in both. The empty fifth entry keeps its place, so a
    // row's index also finds its factor.
    EXPECT_EQ(*f.FromFactors, (Lines{"1", "100", "1000", "0.001", "", "39.37007874015748031"}));
    // AutoFocus put the focus into the input with its whole text selected.
    EXPECT_EQ(QApplication::focusWidget(), f.edtNumberFrom);
    EXPECT_EQ(f.edtNumberFrom->selectedText(), "1");
}

// Data texts have two forms: the bytes from the file and the decoded text on screen. The first
// unit is written in the system's encoding and must decode properly. The second holds a lone E9
// byte, which is not valid UTF-8, and must come back unchanged from both the list and the label.
TEST_F(Start, DataTextsKeepTheirBytesAndShowDecoded) {
    set_.length = "<" + SystemBytes("M\xC3\xA9tre") + ", 1\n>Latin1 \xE9, 1000\n";
    WriteData(set_);
    TConvertForm& f = Make();
    EXPECT_EQ(f.lboUnitsFrom->item(0)->text(), QString::fromUtf8("Métre"));
    EXPECT_EQ(f.lboUnitsFrom->ItemBytes(1), "Latin1 \xE9");  // not UTF-8 (Linux), yet its bytes survive
    EXPECT_EQ(f.lblTo->CaptionBytes(), "Latin1 \xE9");
}

// What the window shows when one data file is missing at start-up.
struct MissingFileRow {
    // Path below the data folder, with forward slashes; also used to build the path expected in
    // the message.
    const char* file;
    // Becomes part of the test's name, where googletest accepts no dots or slashes, so the file
    // name itself cannot serve.
    const char* name;
    // Checks what differs from row to row: what had been loaded before the failure and what had
    // not.
    std::function<void(const TConvertForm&)> check;
};

class MissingFile : public FormTest, public ::testing::WithParamInterface<MissingFileRow> {};

// Loading stops at the first file that cannot be opened, with a single message, and keeps what was
// read before it. Each row removes one file, checks the state common to all rows and then its own,
// and at last restores the data and reloads.
TEST_P(MissingFile, LeavesItsStateAndAUsableWindow) {
    const MissingFileRow& row = GetParam();
    // With complete data this line would check the exponent button. Finding radAuto checked below
    // therefore proves that the start format was not applied.
    set_.options += "Format = S\n";
    WriteData(set_);
    // Must follow WriteData, which writes the whole data set.
    data_.Remove(std::string("QuorvanData/") + row.file);
    TConvertForm& f = Make();

    // One error box, before the window was shown (so without a parent).
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].title, "Quorvan");
    EXPECT_EQ(boxes_[0].icon, MessageIcon::Error);
    EXPECT_EQ(boxes_[0].parent, nullptr);
    // rfind with position 0 is a prefix test. For UnitData/Length.txt the nine characters of the
    // prefix are dropped and Length.txt is appended to UnitDataPath; other names go straight after
    // DataPath.
    const std::string path = std::string(row.file).rfind("UnitData/", 0) == 0
                                 ? f.UnitDataPath + std::string(row.file).substr(9)
                                 : f.DataPath + row.file;
    EXPECT_EQ(boxes_[0].text.toStdString(), "Cannot open file " + path + ".");

    // Common to every row: the start format did not run.
    EXPECT_TRUE(f.radAuto->isChecked());
    EXPECT_TRUE(f.radAuto->isEnabled());
    EXPECT_FALSE(f.lboUnitsFrom->isEnabled());
    EXPECT_FALSE(f.lboUnitsTo->isEnabled());
    EXPECT_EQ(f.lboUnitsFrom->count(), 0);
    // No rows leave only the border, so the empty list cannot stretch.
    EXPECT_EQ(f.lboUnitsFrom->MaxHeight(), ListBox::kBorder);
    EXPECT_FALSE(f.edtNumberFrom->isEnabled());
    EXPECT_FALSE(f.edtNumberTo->isEnabled());
    EXPECT_EQ(Text(f.edtNumberTo), "");
    EXPECT_FALSE(f.CopyEnabled());
    // The window is not shown yet, so isVisible would be false for every child and prove nothing.
    // isVisibleTo asks whether the list would appear once the window does.
    EXPECT_FALSE(f.lboDecDigits->isVisibleTo(&f));
    EXPECT_FALSE(f.lboTotDigits->isVisibleTo(&f));
    row.check(f);

    // The window goes on working: Restart program after the file is back.
    WriteData(DataSet{});
    // The fresh DataSet has no Format line, so the reload ends in the automatic format.
    f.mnuRestartProg->trigger();
    // The count still includes the box from start-up, so 1 means that the reload raised none.
    EXPECT_EQ(boxes_.size(), 1u) << ErrorMessages();
    EXPECT_EQ(Text(f.edtNumberTo), "1000");
}

// The rows stand in the order of loading: options, dimensions, decimals, digits, unit file. Each
// check finds the results of the earlier files present and those of the later ones absent, so a
// change in that order shows up here.
const MissingFileRow kMissingFiles[] = {
    {"Quorvan.txt", "Options",
     [](const TConvertForm& f) {
         EXPECT_EQ(f.lboDimensions->count(), 0);
         EXPECT_FALSE(f.radFixed->isEnabled());
         EXPECT_FALSE(f.radExponent->isEnabled());
         // The fields are already true while the menu marks are still off: the marks are set only
         // after the options have been read.
         EXPECT_TRUE(f.AutoCalc);
         EXPECT_TRUE(f.AutoFocus);
         EXPECT_FALSE(f.mnuAutoCalc->isChecked());  // the marks keep their start-up state
         EXPECT_FALSE(f.mnuAutoFocus->isChecked());
         EXPECT_EQ(f.StartFormat, 0);
         EXPECT_EQ(f.edtNumberFrom->text(), "");
     }},
    {"Dimens.txt", "Dimensions",
     [](const TConvertForm& f) {
         EXPECT_EQ(f.lboDimensions->count(), 0);
         EXPECT_FALSE(f.lboDimensions->isEnabled());
         EXPECT_TRUE(f.mnuAutoCalc->isChecked());
         // The S of the options file is already stored, but it is applied only at the end of a
         // complete load.
         EXPECT_EQ(f.StartFormat, 1);
         EXPECT_FALSE(f.radFixed->isEnabled());
         EXPECT_EQ(f.edtNumberFrom->text(), "");
     }},
    {"DecDigit.txt", "Decimals",
     [](const TConvertForm& f) {
         EXPECT_EQ(f.lboDimensions->count(), 5);
         EXPECT_TRUE(f.lboDimensions->isEnabled());
         // The five dimensions are listed, but none is selected until both digit files have been
         // read.
         EXPECT_EQ(f.lboDimensions->SelectedIndex(), -1);
         EXPECT_EQ(f.lboDecDigits->count(), 0);
         EXPECT_FALSE(f.radFixed->isEnabled());
         EXPECT_FALSE(f.radExponent->isEnabled());
         EXPECT_EQ(f.DefaultDecimalsIndex, -1);
     }},
    {"TotDigit.txt", "Digits",
     [](const TConvertForm& f) {
         EXPECT_EQ(f.lboDimensions->SelectedIndex(), -1);
         EXPECT_EQ(f.lboDecDigits->count(), 5);
         // Fixed and grouped formats need only the decimals, which are loaded by now; the exponent
         // format needs the missing digits.
         EXPECT_TRUE(f.radFixed->isEnabled());
         EXPECT_TRUE(f.radNumber->isEnabled());
         EXPECT_FALSE(f.radExponent->isEnabled());
         EXPECT_EQ(f.lboTotDigits->count(), 0);
     }},
    {"UnitData/Length.txt", "UnitFile",
     [](const TConvertForm& f) {
         EXPECT_EQ(f.lboDimensions->SelectedIndex(), 0);
         EXPECT_EQ(f.lboTotDigits->count(), 3);
         EXPECT_TRUE(f.radExponent->isEnabled());
         // The dimension's selection, the input of 1 and the menu caption are set before the unit
         // file is opened, so they survive its failure.
         EXPECT_EQ(f.edtNumberFrom->text(), "1");
         EXPECT_EQ(f.mnuEditUnitsList->text(), "&Units: Length");
         EXPECT_EQ(f.lblFrom->CaptionBytes(), "");
         EXPECT_FALSE(f.lblEquals->isVisibleTo(&f));
         EXPECT_FALSE(f.btnSwapUnits->isEnabled());
     }},
};

INSTANTIATE_TEST_SUITE_P(Rows, MissingFile, ::testing::ValuesIn(kMissingFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike a failure at start-up, this one happens in a window already in use: the box has the
// window as its parent, the input and the lists stay enabled, and choosing another dimension
// recovers.
TEST_F(Start, AMissingUnitFileOfAnotherDimensionEndsOnlyThatChoice) {
    TConvertForm& f = MakeShown();
    ClickItem(f.lboDimensions, 4);  // "Missing", whose file does not exist
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].parent, &f);
    EXPECT_EQ(boxes_[0].text.toStdString(), "Cannot open file " + f.UnitDataPath + "NoSuchFile.txt.");
    EXPECT_EQ(f.lboUnitsFrom->count(), 0);
    EXPECT_EQ(Text(f.edtNumberFrom), "1");
    EXPECT_EQ(Text(f.edtNumberTo), "");
    EXPECT_TRUE(f.lboUnitsFrom->isEnabled());  // keeps its enabled state
    EXPECT_EQ(f.mnuEditUnitsList->text(), "&Units: Missing");
    Type("5");  // typing calculates nothing, and raises nothing
    EXPECT_EQ(Text(f.edtNumberTo), "");
    EXPECT_EQ(boxes_.size(), 1u);
    // Temperature has its file, and its From mark stands on Kelvin.
    ClickItem(f.lboDimensions, 1);
    EXPECT_EQ(f.lblFrom->CaptionBytes(), "Kelvin");
}

// Changes one thing of each kind before the reload. The typed input and the menu lock must
// survive; the units, the format and AutoFocus must return to what the files say.
TEST_F(Start, RestartKeepsTheTypedInputAndReloadsTheRest) {
    TConvertForm& f = MakeShown();
    ClearInput();
    Type("5");
    ClickItem(f.lboUnitsTo, 1);
    ClickButton(f.radFixed);
    f.mnuUnlock->trigger();
    f.mnuAutoFocus->trigger();
    // 5 times the second unit's factor of 100, with two decimals.
    ASSERT_EQ(Text(f.edtNumberTo), "500.00");
    ASSERT_FALSE(f.AutoFocus);

    f.mnuRestartProg->trigger();
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
    EXPECT_EQ(Text(f.edtNumberFrom), "5");
    // Nothing of the kept input is left over once the reload has put it back.
    EXPECT_EQ(f.PendingInput, "");
    EXPECT_EQ(f.lboUnitsTo->SelectedIndex(), 2);
    EXPECT_TRUE(f.radAuto->isChecked());
    EXPECT_FALSE(f.lboDecDigits->isVisible());
    // The To unit is Millimetre again, so 5 * 1000, and without decimals because the format is
    // automatic again.
    EXPECT_EQ(Text(f.edtNumberTo), "5000");
    EXPECT_TRUE(f.AutoFocus);
    EXPECT_TRUE(f.mnuAutoFocus->isChecked());
    EXPECT_TRUE(f.mnuUnlock->isChecked());  // the lock survives a reload
    EXPECT_TRUE(f.mnuEditUnitsList->isEnabled());
}

// A dimension file with only a comment is valid and loads without a message. The load runs to its
// end, so the G format is applied, unlike after a missing file.
TEST_F(Start, EmptyDimensionListAppliesTheStartFormatAnyway) {
    set_.dimensions = "; nothing here\n";
    set_.options += "Format = G\n";
    WriteData(set_);
    TConvertForm& f = Make();
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
    EXPECT_FALSE(f.lboDimensions->isEnabled());
    EXPECT_EQ(Text(f.edtNumberFrom), "");
    EXPECT_FALSE(f.edtNumberFrom->isEnabled());
    EXPECT_TRUE(f.radNumber->isChecked());
}

// The default mark counts on a separator too. It is selected but has no units, so no unit file is
// opened, no message appears, and the menu caption names no dimension.
TEST_F(Start, SeparatorAsDefaultDimensionShowsOneInADisabledBox) {
    set_.dimensions = "Length\n!---- more ----\n";
    WriteData(set_);
    TConvertForm& f = Make();
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
    EXPECT_EQ(Text(f.edtNumberFrom), "1");
    EXPECT_FALSE(f.edtNumberFrom->isEnabled());
    EXPECT_EQ(f.lboUnitsFrom->count(), 0);
    EXPECT_EQ(f.mnuEditUnitsList->text(), "&Units");
}

struct StartFormatRow {
    const char* name;
    // Value written after "Format = "; an empty one still writes the line, with nothing behind the
    // equals sign.
    const char* letter;
    bool withDecimals;
    bool withDigits;
    // Object name of the button that must end up checked.
    const char* checked;
    const char* visibleList;  // "" for none
    const char* result;
};

class StartFormat : public FormTest, public ::testing::WithParamInterface<StartFormatRow> {};

// A start format counts only if the list it needs has entries; otherwise the automatic format
// stays. Emptying one list at a time shows which format depends on which list.
TEST_P(StartFormat, ChecksTheButtonWhoseListHasEntries) {
    const StartFormatRow& row = GetParam();
    set_.options += std::string("Format = ") + row.letter + "\n";
    if (!row.withDecimals) set_.decimals = "; none\n";
    if (!row.withDigits) set_.digits = "1\n";  // refused: below the range
    WriteData(set_);
    TConvertForm& f = MakeShown();
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
    const auto* checked = f.findChild<QRadioButton*>(row.checked);
    ASSERT_NE(checked, nullptr);
    EXPECT_TRUE(checked->isChecked());
    // Compares both lists in every row, so the one that does not belong to the format must be
    // hidden, and each label must go with its list.
    EXPECT_EQ(f.lboDecDigits->isVisible(), std::string(row.visibleList) == "lboDecDigits");
    EXPECT_EQ(f.lblDecDigits->isVisible(), std::string(row.visibleList) == "lboDecDigits");
    EXPECT_EQ(f.lboTotDigits->isVisible(), std::string(row.visibleList) == "lboTotDigits");
    EXPECT_EQ(f.lblTotDigits->isVisible(), std::string(row.visibleList) == "lboTotDigits");
    if (std::string(row.visibleList) == "lboDecDigits") EXPECT_EQ(f.lboDecDigits->SelectedIndex(), 2);
    // The second entry is 4 digits, hence 1.000E+3 for 1000.
    if (std::string(row.visibleList) == "lboTotDigits") EXPECT_EQ(f.lboTotDigits->SelectedIndex(), 1);
    EXPECT_EQ(Text(f.edtNumberTo), row.result);
}

// Covers both upper and lower case letters, and each fallback caused by an empty list.
const StartFormatRow kStartFormats[] = {
    {"Auto", "A", true, true, "radAuto", "", "1000"},
    {"NoLine", "", true, true, "radAuto", "", "1000"},
    {"Scientific", "s", true, true, "radExponent", "lboTotDigits", "1.000E+3"},
    {"ScientificWithoutDigits", "S", true, false, "radAuto", "", "1000"},
    {"Fixed", "F", true, true, "radFixed", "lboDecDigits", "1000.00"},
    {"FixedWithoutDecimals", "F", false, true, "radAuto", "", "1000"},
    {"Grouped", "g", true, true, "radNumber", "lboDecDigits", "1,000.00"},
    {"GroupedWithoutDecimals", "G", false, true, "radAuto", "", "1000"},
};

INSTANTIATE_TEST_SUITE_P(Rows, StartFormat, ::testing::ValuesIn(kStartFormats),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Start, RegionalSeparatorsAreReadAgainOnALocaleChange) {
    // Replaces the fixture's window with one given no separators of its own, so that it takes them
    // from the system's locale.
    form_ = std::make_unique<TConvertForm>(TConvertForm::Setup{data_.paths(), std::nullopt});
    TConvertForm& f = *form_;
    const QLocale system = QLocale::system();
    const Separators expected = Separators::From(system.decimalPoint().toStdString(), system.groupSeparator().toStdString());
    EXPECT_EQ(f.Seps.decimal, expected.decimal);
    // Marker values that no real locale is likely to use, so that finding the expected ones
    // afterwards proves they were read again.
    f.Seps = Separators{"#", "~", TextEncoding::SingleByte()};
    QEvent change(QEvent::LocaleChange);
    // sendEvent delivers at once, so the result can be checked without running the event loop.
    QApplication::sendEvent(&f, &change);
    EXPECT_EQ(f.Seps.decimal, expected.decimal);
    EXPECT_EQ(f.Seps.thousands, expected.thousands);
    // The encoding that counts the result's characters comes with them.
    EXPECT_EQ(f.Seps.encoding.kind, SystemTextEncoding().kind);
}

// The last byte decides: a full stop is added only if its code is greater than that of '.', 2E. So
// 'x' and '/' (2F) get one, while '!' (21), '-' (2D) and the full stop itself do not.
TEST(ErrorBox, AddsAFullStopOnlyAfterACharacterAboveIt) {
    EXPECT_EQ(ErrorBoxText("Cannot open file x"), "Cannot open file x.");
    EXPECT_EQ(ErrorBoxText("Done."), "Done.");
    EXPECT_EQ(ErrorBoxText("Why!"), "Why!");
    EXPECT_EQ(ErrorBoxText("path-"), "path-");  // '-' lies below '.'
    EXPECT_EQ(ErrorBoxText("path/"), "path/.");
    // The last byte of the accented letter is above 7F. Compared as a signed char it would be
    // negative, and the full stop would be missing.
    EXPECT_EQ(ErrorBoxText(SystemBytes("M\xC3\xA9tre\xC3\xA9")), QString::fromUtf8("Métreé."));  // bytes taken unsigned
    // An empty message has no last byte to look at and stays empty.
    EXPECT_EQ(ErrorBoxText(""), "");
    // Markup passes through unchanged, and '>' lies above '.'.
    EXPECT_EQ(ErrorBoxText("<b>x</b>"), "<b>x</b>.");
}

}  // namespace
}  // namespace quorvan::test

namespace quorvan::test {

// Qt takes a single ampersand in a menu text as the mark of a shortcut letter, so one from the
// data must be doubled to appear as itself. The ampersand before Units stays single and keeps its
// shortcut.
TEST_F(FormTest, AnAmpersandInADimensionNameIsTextInTheUnitsListCaption) {
    set_.dimensions = "!Length & width, Length.txt\n";
    WriteData(set_);
    TConvertForm& f = Make();
    EXPECT_EQ(f.mnuEditUnitsList->text(), "&Units: Length && width");
}

}  // namespace quorvan::test
