// Save as a user meets it: the choices of the moment written into the data
// files, the window left as it was, the next load starting from them, and a
// failure shown once.
#include <QLineEdit>
#include <QRadioButton>

#include "MenuFixture.h"

namespace quorvan::test {
namespace {

using SaveMenu = MenuTest;

// What the user sees of the window's choices.
struct Choices {
    int dimension, from, to, decimals, digits;
    bool fixed, exponent, autoFocus;
    std::string input, result;
    bool operator==(const Choices&) const = default;
};

Choices Snapshot(const TConvertForm& f) {
    return {f.lboDimensions->SelectedIndex(), f.lboUnitsFrom->SelectedIndex(), f.lboUnitsTo->SelectedIndex(),
            f.lboDecDigits->SelectedIndex(),  f.lboTotDigits->SelectedIndex(), f.radFixed->isChecked(),
            f.radExponent->isChecked(),       f.mnuAutoFocus->isChecked(),     f.edtNumberFrom->text().toStdString(),
            f.edtNumberTo->text().toStdString()};
}

TEST_F(SaveMenu, SavesTheChoicesOfTheMomentAndTheNextLoadStartsWithThem) {
    set_.options = "; start-up options\nAutoCalc = Y\nAutoFocus = Y\nFormat = A ; A, S, F or G\n";
    WriteData(set_);
    TConvertForm& f = MakeShown();
    EXPECT_EQ(f.mnuSaveDefaults->statusTip(), "Save current settings as defaults");
    EXPECT_EQ(f.mnuSaveDefaults->toolTip(), "Save current settings as defaults");

    ClickItem(f.lboDimensions, 1);  // Temperature
    ClickItem(f.lboUnitsFrom, 2);   // Fahrenheit, which the file marks as To
    ClickItem(f.lboUnitsTo, 1);     // Kelvin, which the file marks as From
    Choose(f.mnuAuto, f.mnuAutoFocus);
    ASSERT_FALSE(f.AutoFocus);
    // A click in a visible digit list is not yet remembered; hiding the list
    // remembers its selection.
    ClickButton(f.radExponent);
    ClickItem(f.lboTotDigits, 2);  // 18, remembered when Fixed hides the list
    ClickButton(f.radFixed);
    ClickItem(f.lboDecDigits, 0);  // 0, not remembered: the list stays visible
    ASSERT_EQ(f.SavedDecimalsIndex, 2);
    ASSERT_EQ(f.SavedDigitsIndex, 2);
    const Choices before = Snapshot(f);

    ClickMenuBar(f.mnuSaveDefaults);

    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
    EXPECT_EQ(Snapshot(f), before);  // Save changes nothing in the window
    EXPECT_EQ(data_.ReadData("Quorvan.txt"),
              "; start-up options\r\nAutoCalc = Y\r\nAutoFocus = N\r\nFormat = F ;A, S, F or G\r\n");
    EXPECT_EQ(data_.ReadData("Dimens.txt"),
              " Length\r\n!Temperature\r\n---- more ----\r\nEmpty\r\nMissing, NoSuchFile.txt\r\n");
    EXPECT_EQ(data_.ReadData("DecDigit.txt"), set_.decimals);  // the remembered entry already had the mark: not written
    EXPECT_EQ(data_.ReadData("TotDigit.txt"), "2\r\n 4\r\n!18\r\n");
    EXPECT_EQ(data_.ReadData("UnitData/Temperature.txt"),
              "Celsius, 1, 0\r\n>Kelvin, 1, 273.15\r\n<Fahrenheit, 1.8, 32\r\n");
    EXPECT_EQ(data_.ReadData("UnitData/Length.txt"), set_.length);

    auto expectSavedChoices = [this](TConvertForm& g) {
        EXPECT_EQ(g.lboDimensions->SelectedIndex(), 1);
        EXPECT_EQ(g.lboUnitsFrom->SelectedIndex(), 2);
        EXPECT_EQ(g.lboUnitsTo->SelectedIndex(), 1);
        EXPECT_TRUE(g.radFixed->isChecked());
        EXPECT_EQ(g.lboDecDigits->SelectedIndex(), 2);
        EXPECT_FALSE(g.AutoFocus);
        EXPECT_FALSE(g.mnuAutoFocus->isChecked());
        g.CheckRadio(g.radExponent);
        EXPECT_EQ(g.lboTotDigits->SelectedIndex(), 2);
        EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
    };
    ClearInput();
    Type("5");
    Choose(f.mnuCustomise, f.mnuRestartProg);
    EXPECT_EQ(Text(f.edtNumberFrom), "5");
    EXPECT_EQ(Text(f.edtNumberTo), "258.15");
    expectSavedChoices(f);

    expectSavedChoices(Make());  // and so does the next start
}

// The user's swap: Alt+U, then Save. Each side must come back with the unit it
// had, although the new From unit carried the To mark in the file.
TEST_F(SaveMenu, SwappedUnitsComeBackAfterSave) {
    WriteData(set_);
    TConvertForm& f = MakeShown();
    ASSERT_EQ(f.lboUnitsFrom->SelectedIndex(), 0);  // Metre
    ASSERT_EQ(f.lboUnitsTo->SelectedIndex(), 2);    // Millimetre
    PressKey(f.edtNumberFrom, Qt::Key_U, Qt::AltModifier);
    ASSERT_EQ(f.lboUnitsFrom->SelectedIndex(), 2);
    ASSERT_EQ(f.lboUnitsTo->SelectedIndex(), 0);

    ClickMenuBar(f.mnuSaveDefaults);
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
    Choose(f.mnuCustomise, f.mnuRestartProg);

    EXPECT_EQ(f.lboUnitsFrom->SelectedIndex(), 2);
    EXPECT_EQ(f.lboUnitsTo->SelectedIndex(), 0);
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
}

// Every pair of a unit file holding a separator, a unit with the From mark,
// one with the To mark and a plain one: after Save and Restart program the
// lists select what they selected at Save. With the same entry on both sides
// its line holds one mark, so at least one side has it back.
TEST_F(SaveMenu, EveryPairOfUnitsComesBackAfterRestart) {
    set_.length = "---- SI ----\n<Metre, 1\n>Foot, 3.280839895\nInch, 39.37007874\n";
    WriteData(set_);
    TConvertForm& f = MakeShown();
    const int count = f.lboUnitsFrom->count();
    ASSERT_EQ(count, 4);
    for (int from = 0; from < count; ++from) {
        for (int to = 0; to < count; ++to) {
            SCOPED_TRACE("From " + std::to_string(from) + ", To " + std::to_string(to));
            data_.WriteData("UnitData/Length.txt", set_.length);
            ClickItem(f.lboUnitsFrom, from);
            ClickItem(f.lboUnitsTo, to);
            ASSERT_EQ(f.lboUnitsFrom->SelectedIndex(), from);
            ASSERT_EQ(f.lboUnitsTo->SelectedIndex(), to);

            ClickMenuBar(f.mnuSaveDefaults);
            Choose(f.mnuCustomise, f.mnuRestartProg);

            if (from != to) {
                EXPECT_EQ(f.lboUnitsFrom->SelectedIndex(), from);
                EXPECT_EQ(f.lboUnitsTo->SelectedIndex(), to);
            } else {
                EXPECT_TRUE(f.lboUnitsFrom->SelectedIndex() == from || f.lboUnitsTo->SelectedIndex() == to);
            }
            EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
        }
    }
}

struct SaveErrorRow {
    const char* name;
    const char* dimensions;
    int select;                 // the dimension the user clicks, -1 for none
    const char* message;        // the box text, unless unitFolder
    bool unitFolder;            // the box names the unit folder (known only once the window exists)
    const char* dimensAfter;    // what the steps before the failure wrote
};

class SaveError : public SaveMenu, public ::testing::WithParamInterface<SaveErrorRow> {};

TEST_P(SaveError, IsShownOnceAndTheFilesBeforeItStayWritten) {
    const SaveErrorRow& row = GetParam();
    set_.dimensions = row.dimensions;
    WriteData(set_);
    TConvertForm& f = MakeShown();
    if (row.select >= 0) ClickItem(f.lboDimensions, row.select);
    boxes_.clear();
    const Choices before = Snapshot(f);

    ClickMenuBar(f.mnuSaveDefaults);

    const std::string expected = row.unitFolder ? "Cannot open file " + f.UnitDataPath + "." : row.message;
    ASSERT_EQ(boxes_.size(), 1u) << ErrorMessages();
    EXPECT_EQ(boxes_[0].icon, MessageIcon::Error);
    EXPECT_EQ(boxes_[0].title, "Quorvan");
    EXPECT_EQ(boxes_[0].text.toStdString(), expected);
    EXPECT_EQ(Snapshot(f), before);
    EXPECT_EQ(data_.ReadData("Dimens.txt"), row.dimensAfter);
    EXPECT_EQ(data_.ReadData("UnitData/Length.txt"), set_.length);
}

const SaveErrorRow kSaveErrors[] = {
    // A separator entry has no unit file: its path is the unit folder itself.
    {"SeparatorDimension", "!Length\n---- more ----\n", 1, "", true, " Length\r\n!---- more ----\r\n"},
    // Nothing to select; the message ends in ')', so no full stop is added.
    {"EmptyDimensionList", "; none yet\n", -1, "List index out of bounds (-1)", false, "; none yet\n"},
};

INSTANTIATE_TEST_SUITE_P(Rows, SaveError, ::testing::ValuesIn(kSaveErrors),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvan::test
