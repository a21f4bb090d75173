// The window's design at 96 dpi, the creation-time geometry and the resize
// rules, and a picture of the window for a person to look at.
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <cstdlib>

#include "support/FormFixture.h"

namespace quorvan::test {
namespace {

// Checks the window's geometry, tab order and resize rules in pixels, then renders the window
// once. Before each Layout test, SetUp builds the window and skips the test unless the font has
// the height the design was drawn for, because the literal positions below hold only unscaled. The
// skip returns before Show, so tests run on a window that is already shown and laid out. The
// resize tests choose a group height, turn it into a window height with Height, and compare the
// lists with whole rows of 13 pixels plus a border of 4.
class Layout : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        Make();
        if (form_->TextHeight() != TConvertForm::kDesignedTextHeight)
            GTEST_SKIP() << "the window font is not 13 pixels high here, so the design is scaled";
        Show();
    }
    // A list's height after a layout that offered it `offered` pixels.
    static int ListHeight(const ListBox* list, int offered) {
        // The row count caps the height first, then the rest is cut to whole rows. With 80 offered
        // and a maximum of 82, 76 / 13 gives 5 rows, so 5 * 13 + 4 = 69. Below 4 there is no room
        // for the border: 3 stays 3, and -12 becomes 0.
        int h = std::min(offered, list->MaxHeight());
        return h < 4 ? std::max(h, 0) : (h - 4) / 13 * 13 + 4;
    }
    // Window height that gives the group boxes a height of v. At the design size v is 102, and 102
    // + 108 is the outer height of 210. The design's non-client part is then replaced by the
    // height the menu bar really has here.
    int Height(int v) const { return v + 108 - TConvertForm::kNonClientHeight + form_->mnuMain->sizeHint().height(); }
};

// One row of the design table. Positions are relative to the named parent, so a control moved into
// another group fails even if it looks the same on screen.
struct Placed {
    const char* name;
    const char* parent;
    int left, top, width, height;  // -1: not fixed by the design (labels size themselves; list heights follow rules)
};

// The design table after the creation steps (btnConvert and the digits pair
// moved) and the first layout (label lefts).
const Placed kDesign[] = {
    {"btnSwapUnits", "ConvertFormClient", 286, 72, 38, 15},
    {"btnSwapResult", "ConvertFormClient", 286, 53, 38, 15},
    {"lblEquals", "ConvertFormClient", 300, 23, -1, -1},
    {"btnConvert", "ConvertFormClient", 8, 17, 49, 16},
    {"grpFrom", "ConvertFormClient", 153, 53, 129, 102},
    {"lboUnitsFrom", "grpFrom", 8, 18, 113, -1},
    {"grpResultFormat", "ConvertFormClient", 475, 53, 134, 102},
    {"lblDecDigits", "grpResultFormat", 82, 9, -1, -1},
    {"lblTotDigits", "grpResultFormat", 83, 9, -1, -1},
    {"lboDecDigits", "grpResultFormat", 83, 24, 41, -1},
    {"lboTotDigits", "grpResultFormat", 83, 24, 41, -1},
    {"radExponent", "grpResultFormat", 7, 32, 65, 16},
    {"radFixed", "grpResultFormat", 7, 48, 65, 16},
    {"radNumber", "grpResultFormat", 7, 64, 65, 16},
    {"radAuto", "grpResultFormat", 7, 16, 65, 16},
    {"grpDimensions", "ConvertFormClient", 4, 53, 113, 102},
    {"lboDimensions", "grpDimensions", 8, 18, 97, -1},
    {"grpNumberFrom", "ConvertFormClient", 4, 3, 296, 47},
    {"lblFrom", "grpNumberFrom", 196, 20, -1, -1},
    {"edtNumberFrom", "grpNumberFrom", 8, 17, 185, 21},
    {"grpTo", "ConvertFormClient", 328, 53, 129, 102},
    {"lboUnitsTo", "grpTo", 8, 18, 113, -1},
    {"grpNumberTo", "ConvertFormClient", 313, 3, 296, 47},
    {"lblTo", "grpNumberTo", 196, 20, -1, -1},
    {"edtNumberTo", "grpNumberTo", 8, 17, 185, 21},
};

// Walks the table by object name, then pins what the table cannot hold: list heights, fonts, focus
// policies and captions.
TEST_F(Layout, EveryControlSitsWhereTheDesignPutsIt) {
    TConvertForm& f = *form_;
    EXPECT_EQ(f.centralWidget()->width(), 614);
    EXPECT_EQ(f.centralWidget()->height(), 175);
    EXPECT_EQ(f.OuterHeight(), 210);
    for (const Placed& p : kDesign) {
        SCOPED_TRACE(p.name);
        const auto* w = f.findChild<QWidget*>(p.name);
        // Stops the test here, since the lines below dereference the pointer.
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->parentWidget(), nullptr);
        EXPECT_EQ(w->parentWidget()->objectName(), p.parent);
        EXPECT_EQ(w->x(), p.left);
        EXPECT_EQ(w->y(), p.top);
        if (p.width >= 0) EXPECT_EQ(w->width(), p.width);
        if (p.height >= 0) EXPECT_EQ(w->height(), p.height);
    }
    // w = 102 - 22 = 80 offered to the lists, whole rows under their maximum.
    EXPECT_EQ(f.lboDimensions->height(), ListHeight(f.lboDimensions, 80));
    // The literal guards the line above, which takes its limit from the list itself: a wrong
    // MaxHeight would shift both sides there, but not here.
    EXPECT_EQ(f.lboDimensions->height(), 69);  // five entries
    EXPECT_EQ(f.lboUnitsFrom->height(), 69);   // six units, five whole rows fit
    EXPECT_EQ(f.lboUnitsTo->height(), 69);
    // The digit lists start 6 pixels lower than the others, at 24 instead of 18, so they are
    // offered 102 - 28 = 74. That still gives (74 - 4) / 13 = 5 rows.
    EXPECT_EQ(f.lboDecDigits->height(), ListHeight(f.lboDecDigits, 74));
    EXPECT_EQ(f.lblFrom->MaxWidth(), 91);
    EXPECT_TRUE(f.lblEquals->font().bold());
    EXPECT_TRUE(f.edtNumberFrom->font().bold());
    EXPECT_TRUE(f.lblTo->font().bold());
    EXPECT_FALSE(f.lblDecDigits->font().bold());
    EXPECT_TRUE(f.btnSwapUnits->isFlat());
    EXPECT_EQ(f.btnSwapUnits->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(f.btnSwapResult->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(f.btnSwapUnits->text(), "< &Unit >");
    EXPECT_EQ(f.btnSwapResult->text(), "< &Res   ");
    EXPECT_FALSE(f.btnConvert->isVisible());
    EXPECT_TRUE(f.edtNumberTo->isReadOnly());
    // Tests the Tab bit alone, so the result box may still take focus in other ways.
    EXPECT_FALSE(f.edtNumberTo->focusPolicy() & Qt::TabFocus);
}

TEST_F(Layout, TabOrderFollowsTheDesign) {
    TConvertForm& f = *form_;
    ClickButton(f.radFixed);  // so that the decimals list is shown and enabled
    // Serves only as a filter for the chain, which also runs through other widgets. Its order does
    // not matter; the order is checked against the second list.
    const std::vector<QWidget*> expected = {f.lboUnitsFrom, f.lboDecDigits, f.radAuto, f.radExponent, f.radFixed,
                                            f.radNumber,    f.lboDimensions, f.edtNumberFrom, f.lboUnitsTo};
    std::vector<QWidget*> seen;
    for (QWidget* w = f.lboUnitsFrom; seen.size() < 40; w = w->nextInFocusChain()) {
        if (std::find(expected.begin(), expected.end(), w) != expected.end() &&
            std::find(seen.begin(), seen.end(), w) == seen.end())
            seen.push_back(w);
        // The last control of the design ends the walk. A listed control that came after it in the
        // chain would be absent from seen, and the comparison would fail.
        if (w == f.lboUnitsTo) break;
    }
    // radAuto comes last of the four buttons in the design's order.
    const std::vector<QWidget*> designed = {f.lboUnitsFrom, f.lboDecDigits, f.radExponent, f.radFixed, f.radNumber,
                                            f.radAuto,      f.lboDimensions, f.edtNumberFrom, f.lboUnitsTo};
    EXPECT_EQ(seen, designed);
}

// Presses Tab from the From list and records where the focus lands. Six presses for six stops
// bring it back to the start, which shows that the cycle holds no further stop.
TEST_F(Layout, TabStopsAreTheListsTheInputAndTheCheckedFormatOnly) {
    TConvertForm& f = *form_;
    ClickButton(f.radFixed);
    f.lboUnitsFrom->setFocus(Qt::TabFocusReason);
    std::vector<std::string> stops;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops.push_back(QApplication::focusWidget()->objectName().toStdString());
    }
    EXPECT_EQ(stops, (std::vector<std::string>{"lboDecDigits", "radFixed", "lboDimensions", "edtNumberFrom",
                                               "lboUnitsTo", "lboUnitsFrom"}));
    // An arrow key moves to the next format and checks it.
    f.radFixed->setFocus(Qt::TabFocusReason);
    // The default conversion gives 1000, so the grouped format with two decimals shows 1,000.00.
    // The text proves that the key also recalculated the result.
    QTest::keyClick(f.radFixed, Qt::Key_Down);
    EXPECT_TRUE(f.radNumber->isChecked());
    EXPECT_EQ(Text(f.edtNumberTo), "1,000.00");
}

// At a group height of 202 the unit lists are offered 202 - 22 = 180, far more than their rows
// need, so the row count decides.
TEST_F(Layout, ATallerWindowStretchesTheGroupsAndTheListsUpToTheirRows) {
    TConvertForm& f = *form_;
    f.resize(f.width(), Height(202));
    // Lets pending resize and layout events run before any geometry is read.
    QApplication::processEvents();
    for (QWidget* g : {static_cast<QWidget*>(f.grpDimensions), static_cast<QWidget*>(f.grpFrom),
                       static_cast<QWidget*>(f.grpTo), static_cast<QWidget*>(f.grpResultFormat)})
        EXPECT_EQ(g->height(), 202) << g->objectName().toStdString();
    EXPECT_EQ(f.lboDimensions->height(), 5 * 13 + 4);
    EXPECT_EQ(f.lboUnitsFrom->height(), 6 * 13 + 4);
    EXPECT_EQ(f.lboUnitsTo->height(), 6 * 13 + 4);
    ClickButton(f.radFixed);
    EXPECT_EQ(f.lboDecDigits->height(), 5 * 13 + 4);
    // Widening moves nothing.
    const QRect before = f.grpResultFormat->geometry();
    f.resize(f.width() + 200, f.height());
    QApplication::processEvents();
    EXPECT_EQ(f.grpResultFormat->geometry(), before);
}

// Takes the same rule downwards: (38 - 4) / 13 and (32 - 4) / 13 both give 2 rows. At a group
// height of 10 the offers are 10 - 22 = -12 and 10 - 28 = -18.
TEST_F(Layout, AShorterWindowShrinksTheListsToWholeRows) {
    TConvertForm& f = *form_;
    ClickButton(f.radFixed);
    f.resize(f.width(), Height(60));
    QApplication::processEvents();
    EXPECT_EQ(f.grpFrom->height(), 60);
    EXPECT_EQ(f.lboUnitsFrom->height(), 2 * 13 + 4);  // 38 offered
    EXPECT_EQ(f.lboDecDigits->height(), 2 * 13 + 4);  // 32 offered
    f.resize(f.width(), Height(10));
    QApplication::processEvents();
    EXPECT_EQ(f.grpFrom->height(), 10);
    EXPECT_EQ(f.lboUnitsFrom->height(), 0);  // negative heights stop at zero
    EXPECT_EQ(f.lboDecDigits->height(), 0);
}

TEST_F(Layout, UnitLabelsAreCutAtTheirMaximumWidth) {
    set_.length = "<A unit with a rather long name indeed, 1\n>mm, 1000\n";
    WriteData(set_);
    TConvertForm& f = *form_;
    // SetUp has already loaded the window from the earlier data, so the new unit file shows only
    // after a reload.
    f.mnuRestartProg->trigger();
    EXPECT_EQ(f.lblFrom->width(), 91);
    EXPECT_LT(f.lblTo->width(), 91);
}

// The maximum follows the entries of the moment: 82 for six units, 43 for three although 80 is
// offered, and the bare border of 4 for none.
TEST_F(Layout, ListsAreNeverTallerThanTheirRows) {
    TConvertForm& f = *form_;
    EXPECT_EQ(f.lboUnitsFrom->MaxHeight(), 6 * 13 + 4);
    ClickItem(f.lboDimensions, 1);  // three units
    EXPECT_EQ(f.lboUnitsFrom->MaxHeight(), 3 * 13 + 4);
    EXPECT_EQ(f.lboUnitsFrom->height(), 3 * 13 + 4);
    EXPECT_EQ(f.lboUnitsTo->height(), 3 * 13 + 4);
    ClickItem(f.lboDimensions, 3);  // an empty unit file
    EXPECT_EQ(f.lboUnitsFrom->height(), 4);
}

// The shown window renders offscreen at its own size. Set QUORVAN_SCREENSHOT
// to a file name to keep the picture.
TEST_F(FormTest, RendersAPicture) {
    // Based on FormTest and not on Layout, so it also runs where the font would make the Layout
    // tests skip.
    MakeShown();
    if (std::getenv("QUORVAN_SCREENSHOT_FIXED")) ClickButton(form_->radFixed);
    const QPixmap picture = form_->grab();
    // A pixmap counts device pixels and a widget logical ones, so they agree at a device pixel
    // ratio of 1.
    EXPECT_EQ(picture.size(), form_->size());
    EXPECT_FALSE(picture.toImage().isNull());
    // Qt picks the image format from the file name's suffix; save returns false when it cannot
    // write, which fails the test.
    if (const char* file = std::getenv("QUORVAN_SCREENSHOT")) EXPECT_TRUE(picture.save(QString::fromLocal8Bit(file)));
}

}  // namespace
}  // namespace quorvan::test
