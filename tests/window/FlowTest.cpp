// The selection and calculation flow as a user drives it: typing, Enter,
// invalid input, the swaps, the format lists, separators, the status captions
// and the focus.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "number/Error.h"
#include "support/FormFixture.h"

namespace quorvan::test {
namespace {

using Flow = FormTest;

TEST_F(Flow, EveryKeystrokeRecalculatesWithAutoCalc) {
    TConvertForm& f = MakeShown();
    ClearInput();
    EXPECT_EQ(Text(f.edtNumberTo), "");
    EXPECT_FALSE(f.CopyEnabled());
    Type("2");
    EXPECT_EQ(Text(f.edtNumberTo), "2000");
    Type("5");
    EXPECT_EQ(Text(f.edtNumberTo), "25000");
    EXPECT_TRUE(f.CopyEnabled());
    EXPECT_TRUE(f.btnSwapResult->isEnabled());
    PressKey(f.edtNumberFrom, Qt::Key_Return);  // does nothing with AutoCalc on
    EXPECT_EQ(Text(f.edtNumberTo), "25000");
    EXPECT_EQ(f.edtNumberFrom->selectedText(), "");  // no FocusInput either
}

TEST_F(Flow, WithoutAutoCalcTypingEmptiesTheResultAndEnterCalculates) {
    TConvertForm& f = MakeShown();
    f.mnuAutoCalc->trigger();
    EXPECT_FALSE(f.AutoCalc);
    EXPECT_FALSE(f.mnuAutoCalc->isChecked());
    EXPECT_EQ(Text(f.edtNumberTo), "1000");  // toggling recalculates nothing
    PressKey(f.edtNumberFrom, Qt::Key_End);
    Type("x");
    EXPECT_EQ(Text(f.edtNumberFrom), "1x");
    EXPECT_EQ(Text(f.edtNumberTo), "");
    EXPECT_EQ(Caption(f.grpNumberFrom), " Value to be converted ");  // not judged until Enter
    EXPECT_FALSE(f.CopyEnabled());
    EXPECT_TRUE(f.btnSwapResult->isEnabled());
    PressKey(f.edtNumberFrom, Qt::Key_Backspace);
    EXPECT_EQ(Text(f.edtNumberTo), "");
    PressKey(f.edtNumberFrom, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(Text(f.edtNumberTo), "1000");
    EXPECT_EQ(f.edtNumberFrom->selectedText(), "1");  // FocusInput selected it
    // Return from a list runs the hidden default button too.
    Type("7");
    PressKey(f.lboUnitsTo, Qt::Key_Return);
    EXPECT_EQ(Text(f.edtNumberTo), "7000");
}

struct InputRow {
    const char* name;
    const char* input;
    bool red;
};

class Input : public FormTest, public ::testing::WithParamInterface<InputRow> {};

TEST_P(Input, IsMarkedByWhetherItConverts) {
    const InputRow& row = GetParam();
    TConvertForm& f = MakeShown();
    ClearInput();
    Type(QString::fromLatin1(row.input));
    EXPECT_EQ(Text(f.edtNumberTo), "");
    EXPECT_FALSE(f.CopyEnabled());
    const QColor expected = row.red ? QColor(255, 0, 0) : QColor(0, 0, 0);
    EXPECT_EQ(TConvertForm::FontColor(f.edtNumberFrom), expected);
    EXPECT_EQ(f.grpNumberFrom->CaptionColor(), row.red ? expected : f.NormalCaptionColor);
    EXPECT_EQ(Caption(f.grpNumberFrom), row.red ? " Value cannot be converted " : " Value to be converted ");
    // Only the caption turns red, not the controls inside the group.
    EXPECT_EQ(f.lblFrom->palette().color(QPalette::WindowText), f.grpNumberTo->palette().color(QPalette::WindowText));
    EXPECT_EQ(f.grpNumberFrom->palette().color(QPalette::WindowText),
              f.grpNumberTo->palette().color(QPalette::WindowText));
}

const InputRow kInputs[] = {
    {"Letters", "abc", true},     {"ThousandsSeparator", "1,5", true}, {"Minus", "-", false},
    {"Plus", "+", false},         {"Blanks", "   ", false},            {"BlankAroundMinus", " - ", false},
    {"TwoPoints", "1.2.3", true},
};

INSTANTIATE_TEST_SUITE_P(Rows, Input, ::testing::ValuesIn(kInputs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Flow, ArithmeticFaultAlsoMeansCannotBeConverted) {
    set_.length = "<Metre, 1\n>Huge, 1E4000\n";
    WriteData(set_);
    TConvertForm& f = MakeShown();
    EXPECT_EQ(Text(f.edtNumberTo), "1E4000");
    ClearInput();
    Type("1E4000");  // overflows in the conversion
    EXPECT_EQ(Caption(f.grpNumberFrom), " Value cannot be converted ");
    EXPECT_EQ(TConvertForm::FontColor(f.edtNumberFrom), QColor(255, 0, 0));
    EXPECT_EQ(Text(f.edtNumberTo), "");
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
}

TEST_F(Flow, AnErrorWhileShowingTheResultAlsoMeansCannotBeConverted) {
    TConvertForm& f = MakeShown();
    ClearInput();
    // The result box's change handler fails once, as it shows the new result.
    bool failed = false;
    f.HandlerTrace = [&](std::string_view handler) {
        if (handler == "edtNumberToChange" && !failed) {
            failed = true;
            throw Error("the result box failed");
        }
    };
    Type("2");
    f.HandlerTrace = nullptr;
    EXPECT_TRUE(failed);
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
    EXPECT_EQ(Caption(f.grpNumberFrom), " Value cannot be converted ");
    EXPECT_EQ(TConvertForm::FontColor(f.edtNumberFrom), QColor(255, 0, 0));
    EXPECT_EQ(Text(f.edtNumberTo), "");
    EXPECT_FALSE(f.CopyEnabled());
}

TEST_F(Flow, SwapUnitsAndSwapResult) {
    TConvertForm& f = MakeShown();
    ClickButton(f.btnSwapUnits);
    EXPECT_EQ(f.lboUnitsFrom->SelectedIndex(), 2);
    EXPECT_EQ(f.lboUnitsTo->SelectedIndex(), 0);
    EXPECT_EQ(f.lblFrom->CaptionBytes(), "Millimetre");
    EXPECT_EQ(f.lblTo->CaptionBytes(), "Metre");
    EXPECT_EQ(Text(f.edtNumberTo), "0.001");

    ClickButton(f.btnSwapUnits);
    ClickButton(f.btnSwapResult);  // the result goes into the input; the units stay
    EXPECT_EQ(Text(f.edtNumberFrom), "1000");
    EXPECT_EQ(Text(f.edtNumberTo), "1000000");
    EXPECT_EQ(f.lblFrom->CaptionBytes(), "Metre");

    // A grouped result does not convert back.
    ClickButton(f.radNumber);
    ASSERT_EQ(Text(f.edtNumberTo), "1,000,000.00");
    ClickButton(f.btnSwapResult);
    EXPECT_EQ(Caption(f.grpNumberFrom), " Value cannot be converted ");
    EXPECT_EQ(Text(f.edtNumberTo), "");
    // Nothing is selected and the caret stays where the selection began.
    EXPECT_EQ(QApplication::focusWidget(), f.edtNumberFrom);
    EXPECT_FALSE(f.edtNumberFrom->hasSelectedText());
    EXPECT_EQ(f.edtNumberFrom->cursorPosition(), 0);
}

TEST_F(Flow, SeparatorUnitMovedIntoFromBySwap) {
    TConvertForm& f = MakeShown();
    ClickItem(f.lboUnitsTo, 4);  // "---- Imperial ----"
    EXPECT_EQ(f.lblTo->CaptionBytes(), "");
    EXPECT_EQ(Text(f.edtNumberTo), "");
    EXPECT_TRUE(f.btnSwapUnits->isEnabled());  // left as it was
    EXPECT_FALSE(f.CopyEnabled());

    ClickButton(f.btnSwapUnits);
    EXPECT_EQ(f.lboUnitsFrom->SelectedIndex(), 4);
    EXPECT_EQ(f.lblFrom->CaptionBytes(), "");
    EXPECT_EQ(f.lblTo->CaptionBytes(), "Metre");
    EXPECT_EQ(Text(f.edtNumberTo), "");
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
}

// "> -5 degrees, 2" keeps the blank after its mark: the list, the labels and
// the calculation all take " -5 degrees" as a unit, so choosing it shows its
// own result, never the former one beside the new unit.
TEST_F(Flow, BlankThenMinusAfterAMarkIsAUnitThroughout) {
    set_.length = "<Metre, 1\n> -5 degrees, 2\n>Centimetre, 100\n";
    WriteData(set_);
    TConvertForm& f = MakeShown();
    ASSERT_EQ(Items(f.lboUnitsFrom), (std::vector<std::string>{"Metre", " -5 degrees", "Centimetre"}));
    EXPECT_EQ(Text(f.edtNumberTo), "100");

    ClickItem(f.lboUnitsFrom, 1);
    EXPECT_EQ(f.lblFrom->CaptionBytes(), " -5 degrees");
    EXPECT_EQ(Text(f.edtNumberTo), "50");
    ClickItem(f.lboUnitsTo, 1);
    EXPECT_EQ(f.lblTo->CaptionBytes(), " -5 degrees");
    EXPECT_EQ(Text(f.edtNumberTo), "1");
    EXPECT_FALSE(f.btnSwapUnits->isEnabled());
    ClickItem(f.lboUnitsFrom, 0);
    EXPECT_EQ(Text(f.edtNumberTo), "2");
    EXPECT_TRUE(f.btnSwapUnits->isEnabled());
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
}

TEST_F(Flow, SeparatorDimensionEmptiesTheUnits) {
    TConvertForm& f = MakeShown();
    ClearInput();
    ClickItem(f.lboDimensions, 2);  // "---- more ----"
    EXPECT_EQ(f.lboUnitsFrom->count(), 0);
    EXPECT_EQ(f.lboUnitsTo->count(), 0);
    EXPECT_EQ(f.lblFrom->CaptionBytes(), "");
    EXPECT_EQ(f.lblTo->CaptionBytes(), "");
    EXPECT_EQ(Text(f.edtNumberFrom), "1");
    EXPECT_EQ(Text(f.edtNumberTo), "");
    EXPECT_FALSE(f.lblEquals->isVisible());
    EXPECT_FALSE(f.btnSwapUnits->isEnabled());
    EXPECT_EQ(f.mnuEditUnitsList->text(), "&Units");
    EXPECT_TRUE(f.lboUnitsFrom->isEnabled());
    // Earlier maximum heights stay; no re-layout ran.
    EXPECT_EQ(f.lboUnitsFrom->MaxHeight(), 6 * f.lboUnitsFrom->RowHeight() + 4);
}

TEST_F(Flow, DimensionWithoutMarksSelectsTheFirstUnitOnBothSides) {
    TConvertForm& f = MakeShown();
    ClickItem(f.lboDimensions, 1);
    ASSERT_EQ(f.lblFrom->CaptionBytes(), "Kelvin");
    EXPECT_EQ(f.lblTo->CaptionBytes(), "Fahrenheit");
    set_.temperature = "Celsius, 1, 0\nKelvin, 1, 273.15\n";
    WriteData(set_);
    ClickItem(f.lboDimensions, 1);
    EXPECT_EQ(f.lboUnitsFrom->SelectedIndex(), 0);
    EXPECT_EQ(f.lboUnitsTo->SelectedIndex(), 0);
    EXPECT_FALSE(f.btnSwapUnits->isEnabled());
    EXPECT_EQ(Text(f.edtNumberTo), "1");
}

TEST_F(Flow, EmptyInputGetsOneFromTheFromUnitOnly) {
    TConvertForm& f = MakeShown();
    ClearInput();
    ClickItem(f.lboUnitsTo, 1);
    EXPECT_EQ(Text(f.edtNumberFrom), "");
    ClickItem(f.lboUnitsFrom, 1);
    EXPECT_EQ(Text(f.edtNumberFrom), "1");
    EXPECT_EQ(Text(f.edtNumberTo), "1");
}

TEST_F(Flow, DecimalsEntryIsRememberedAcrossModes) {
    TConvertForm& f = MakeShown();
    ClickButton(f.radFixed);
    EXPECT_TRUE(f.lboDecDigits->isVisible());
    EXPECT_EQ(f.lboDecDigits->SelectedIndex(), 2);
    EXPECT_EQ(Caption(f.grpNumberTo), " Result to 2 decimal places ");
    ClickItem(f.lboDecDigits, 3);
    EXPECT_EQ(Text(f.edtNumberTo), "1000.000");
    EXPECT_EQ(f.ResultNote, "to 3 decimal places");

    ClickButton(f.radExponent);
    EXPECT_FALSE(f.lboDecDigits->isVisible());
    EXPECT_TRUE(f.lboTotDigits->isVisible());
    EXPECT_EQ(f.lboTotDigits->SelectedIndex(), 1);
    EXPECT_EQ(f.lboTotDigits->pos(), f.lboDecDigits->pos());
    EXPECT_EQ(Caption(f.grpNumberTo), " Result to 4 digits ");

    ClickButton(f.radNumber);
    EXPECT_EQ(f.lboDecDigits->SelectedIndex(), 3);
    EXPECT_EQ(Text(f.edtNumberTo), "1,000.000");
    ClickItem(f.lboDecDigits, 1);
    EXPECT_EQ(f.ResultNote, "to 1 decimal place");
    ClickButton(f.radAuto);
    EXPECT_FALSE(f.lboDecDigits->isVisible());
    EXPECT_EQ(f.ResultNote, "");
    EXPECT_EQ(Caption(f.grpNumberTo), " Result ");
    ClickButton(f.radFixed);
    EXPECT_EQ(f.lboDecDigits->SelectedIndex(), 1);
}

TEST_F(Flow, DigitsClickWithAnEmptyToNameChangesNothing) {
    set_.length = "<Metre, 1\n>, 1000\n";
    set_.options += "Format = S\n";
    WriteData(set_);
    TConvertForm& f = MakeShown();
    const std::string caption = Caption(f.grpNumberTo);
    ClickItem(f.lboTotDigits, 2);
    EXPECT_EQ(Caption(f.grpNumberTo), caption);
}

TEST_F(Flow, OverlongResultIsShownWholeWithARedCaption) {
    set_.length = "<Metre, 1\n>Metre again, 1\n";
    set_.options += "Format = S\n";
    WriteData(set_);
    TConvertForm& f = MakeShown();
    ClickItem(f.lboTotDigits, 2);  // 18 digits
    ClearInput();
    Type("-1.5E1234");
    EXPECT_EQ(Text(f.edtNumberTo), "-1.50000000000000000E+1234");  // 26 characters, not cut at 25
    EXPECT_EQ(Caption(f.grpNumberTo), " Result to 18 digits (may need scrolling) ");
    EXPECT_EQ(f.grpNumberTo->CaptionColor(), QColor(255, 0, 0));
    EXPECT_EQ(f.lblTo->palette().color(QPalette::WindowText), f.grpNumberFrom->palette().color(QPalette::WindowText));
    // As drawn: red in the caption, none in the unit label or the result box.
    const QImage shot = f.grpNumberTo->grab().toImage();
    auto redPixels = [&](const QRect& area) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (const QColor c = shot.pixelColor(x, y); c.red() > 200 && c.green() < 90 && c.blue() < 90) ++n;
        return n;
    };
    EXPECT_GT(redPixels(QRect(0, 0, f.grpNumberTo->width(), 12)), 20);
    EXPECT_EQ(redPixels(f.lblTo->geometry()), 0);
    EXPECT_EQ(redPixels(f.edtNumberTo->geometry()), 0);
    EXPECT_EQ(f.ResultNote, "to 18 digits");
    EXPECT_FALSE(f.btnSwapResult->isEnabled());
    EXPECT_TRUE(f.CopyEnabled());
    // The next pass clears the red.
    PressKey(f.edtNumberFrom, Qt::Key_Home);
    PressKey(f.edtNumberFrom, Qt::Key_Delete);
    EXPECT_EQ(Text(f.edtNumberTo), "1.50000000000000000E+1234");
    EXPECT_EQ(f.grpNumberTo->CaptionColor(), f.NormalCaptionColor);
    EXPECT_TRUE(f.btnSwapResult->isEnabled());
}

TEST_F(Flow, TrailingZerosAreDroppedToFitAndSaidSo) {
    set_.length = "<Metre, 1\n>Metre again, 1\n";
    set_.options += "Format = F\n";
    WriteData(set_);
    TConvertForm& f = MakeShown();
    ClickItem(f.lboDecDigits, 4);  // 18 decimals
    ClearInput();
    Type("123456789.5");
    EXPECT_EQ(Text(f.edtNumberTo), "123456789.500000000000000");
    EXPECT_EQ(f.ResultNote, "to 18 decimal places (trailing 0's truncated)");
    EXPECT_EQ(Caption(f.grpNumberTo), " Result to 18 decimal places (trailing 0's truncated) ");
    EXPECT_EQ(f.grpNumberTo->CaptionColor(), f.NormalCaptionColor);
}

TEST_F(Flow, TypingStopsAtTwentyFiveCharacters) {
    TConvertForm& f = MakeShown();
    ClearInput();
    Type("12345678901234567890123456789");
    EXPECT_EQ(Text(f.edtNumberFrom), "1234567890123456789012345");
}

// The ways a text arrives whole in the input box; each puts `text` in at the
// caret (or over the selection, where the gesture replaces it).
struct WholeText {
    const char* name;
    std::function<void(InputBox*, const QString&)> give;
    bool replacesSelection;
};

void PrintTo(const WholeText& row, std::ostream* os) { *os << row.name; }

void PasteByKey(InputBox* box, const QString& text, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box, key, modifiers);
}

const WholeText kWholeTexts[] = {
    {"CtrlV", [](InputBox* box, const QString& text) { PasteByKey(box, text, Qt::Key_V, Qt::ControlModifier); },
     true},
    {"ShiftInsert",
     [](InputBox* box, const QString& text) { PasteByKey(box, text, Qt::Key_Insert, Qt::ShiftModifier); }, true},
    {"ContextMenuPaste",
     [](InputBox* box, const QString& text) {
         QApplication::clipboard()->setText(text);
         QContextMenuEvent open(QContextMenuEvent::Keyboard, box->rect().center(),
                                box->mapToGlobal(box->rect().center()));
         QApplication::sendEvent(box, &open);
         auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
         ASSERT_NE(menu, nullptr);
         // The entry's caption is translated, its key is not.
         const QString key = QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
         QAction* paste = nullptr;
         for (QAction* action : menu->actions())
             if (action->text().endsWith(key)) paste = action;
         ASSERT_NE(paste, nullptr);
         QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(paste).center());
         menu->close();
     },
     true},
    {"Drop",
     [](InputBox* box, const QString& text) {
         QMimeData dragged;
         dragged.setText(text);
         // Dragged in and dropped right of the text, where the caret goes to its end.
         const QPoint at(box->width() - 4, box->height() / 2);
         QDragEnterEvent enter(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(box, &enter);
         ASSERT_TRUE(enter.isAccepted());
         QDropEvent drop(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(box, &drop);
         // A refused drop is no drop: the source of a move keeps its text.
         EXPECT_EQ(drop.isAccepted(), box->text().contains(text));
     },
     false},
};

class WholeTexts : public FormTest, public ::testing::WithParamInterface<WholeText> {};

// A pasted or dropped value is taken whole or refused with the beep: cut
// to the box's 25 characters, it would convert a number the user never gave.
TEST_P(WholeTexts, AreTakenWholeOrRefusedWithABeep) {
    const WholeText& row = GetParam();
    TConvertForm& f = MakeShown();
    struct Case {
        QString given;
        const char* input;
        const char* result;
        int beeps;
    };
    const Case cases[] = {
        // 27 characters after the 7: the whole text stays as it was.
        {QStringLiteral("6.02214076000000000000000e23"), "7", "7000", 1},
        // One more than fits.
        {QString(25, QLatin1Char('0')), "7", "7000", 1},
        // Exactly what fits.
        {QString(24, QLatin1Char('0')), "7000000000000000000000000", "7E27", 0},
        {QStringLiteral("e2"), "7e2", "700000", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        ClearInput();
        Type("7");
        beeps_ = 0;
        row.give(f.edtNumberFrom, c.given);
        EXPECT_EQ(Text(f.edtNumberFrom), c.input);
        EXPECT_EQ(Text(f.edtNumberTo), c.result);
        EXPECT_EQ(beeps_, c.beeps);
        EXPECT_EQ(Caption(f.grpNumberFrom), " Value to be converted ");
        EXPECT_EQ(Caption(f.grpNumberTo), " Result ");
    }
    if (row.replacesSelection) {
        // What replaces the selection needs only the room the selection leaves.
        ClearInput();
        Type("7");
        f.edtNumberFrom->selectAll();
        beeps_ = 0;
        row.give(f.edtNumberFrom, QStringLiteral("1.00000000000000000000000"));
        EXPECT_EQ(Text(f.edtNumberFrom), "1.00000000000000000000000");
        EXPECT_EQ(Text(f.edtNumberTo), "1000");
        EXPECT_EQ(beeps_, 0);
    }
    // Typing still stops at the length, without a sound.
    ClearInput();
    Type("1234567890123456789012345678");
    EXPECT_EQ(Text(f.edtNumberFrom), "1234567890123456789012345");
    EXPECT_EQ(beeps_, 0);
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
}

INSTANTIATE_TEST_SUITE_P(Flow, WholeTexts, ::testing::ValuesIn(kWholeTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Flow, AutoFocusSelectsTheInputAfterEachChoice) {
    TConvertForm& f = MakeShown();
    f.lboUnitsTo->setFocus();
    ClickItem(f.lboUnitsTo, 1);
    EXPECT_EQ(QApplication::focusWidget(), f.edtNumberFrom);
    EXPECT_EQ(f.edtNumberFrom->selectedText(), "1");

    f.mnuAutoFocus->trigger();
    ASSERT_FALSE(f.AutoFocus);
    f.lboUnitsTo->setFocus();
    ClickItem(f.lboUnitsTo, 2);
    EXPECT_EQ(QApplication::focusWidget(), f.lboUnitsTo);
}

TEST_F(Flow, AnErrorInANestedHandlerEndsTheOuterOneWithOneBox) {
    TConvertForm& f = MakeShown();
    // The regional decimal separator changed after the unit file was read:
    // "0.001" no longer converts, an error the calculation does not catch.
    f.Seps.decimal = ",";
    f.Seps.thousands = ".";
    ClickItem(f.lboUnitsTo, 3);  // Kilometre
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text.toStdString(), "'0.001' is not a valid floating point value.");
    EXPECT_EQ(boxes_[0].title, "Quorvan");
    boxes_.clear();
    ClickItem(f.lboUnitsFrom, 1);
    ASSERT_EQ(boxes_.size(), 1u);  // the From click: Calculate raises again
    boxes_.clear();

    // The swap runs the From handler, which raises: the To handler never runs.
    f.lblTo->SetCaption(std::string("untouched"));
    ClickButton(f.btnSwapUnits);
    EXPECT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(f.lblFrom->CaptionBytes(), "Kilometre");
    EXPECT_EQ(f.lblTo->CaptionBytes(), "untouched");
}

}  // namespace
}  // namespace quorvan::test
