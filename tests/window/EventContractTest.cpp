// The event rules the handlers rely on, proved on the real widgets: what the
// program changes itself runs a handler only when something changed, and each
// user action runs its handler exactly once.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "number/Error.h"
#include "support/FormFixture.h"

namespace quorvan::test {
namespace {

// Runs a table of user gestures and changes made by code against a real window and counts how
// often one named handler runs for each. Every row gets a newly shown window; its act function
// works on that window while HandlerTrace collects the handler names, and the count must equal
// runs exactly, so a row can also prove that nothing ran. The table relies on the window's
// starting state, in which automatic mode is checked and row 2 of lboUnitsTo is selected. Two
// tests outside the table check long texts set by code and the error box.
struct ContractRow {
    const char* name;
    std::function<void(FormTest&, TConvertForm&)> act;
    const char* handler;
    int runs;
};

class EventContract : public FormTest, public ::testing::WithParamInterface<ContractRow> {
public:
    // Gestures the rows use; the fixture's helpers are protected.
    void Click(ListBox* list, int row) { ClickItem(list, row); }
    void Key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier) { PressKey(w, key, m); }
    void Press(QAbstractButton* b) { ClickButton(b); }
    void Keys(const QString& text) { Type(text); }
};

TEST_P(EventContract, RunsTheHandlerAsOftenAsTheRuleSays) {
    const ContractRow& row = GetParam();
    TConvertForm& f = MakeShown();
    std::vector<std::string> trace;
    // Installed after the window is shown, so handlers run by building and showing it are not
    // counted.
    f.HandlerTrace = [&](std::string_view handler) { trace.emplace_back(handler); };
    row.act(*this, f);
    // The callback refers to the local trace, so it is removed before later events, such as those
    // of closing the window, could use it.
    f.HandlerTrace = nullptr;
    EXPECT_EQ(std::count(trace.begin(), trace.end(), row.handler), row.runs) << ::testing::PrintToString(trace);
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
}

using F = FormTest;

// What the platform delivers for a double click: press, release, then a
// second press that comes as a double-click event, and its release.
void DoubleClick(ListBox* list, int row) {
    // The item's rectangle is in viewport coordinates, which is why the events go to the viewport
    // and not to the list.
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}
using C = EventContract;

// act receives a FormTest, and the casts to C hold because the test passes its own EventContract
// object. An ASSERT inside a lambda leaves just that lambda; the test still goes on to count.
const ContractRow kContract[] = {
    {"SameTextSetByCode", [](F&, TConvertForm& f) { f.SetEditText(f.edtNumberFrom, f.edtNumberFrom->text()); },
     "edtNumberFromChange", 0},
    {"OtherTextSetByCode", [](F&, TConvertForm& f) { f.SetEditText(f.edtNumberFrom, "2"); }, "edtNumberFromChange", 1},
    {"ResultTextSetByCode", [](F&, TConvertForm& f) { f.SetEditText(f.edtNumberTo, "x"); }, "edtNumberToChange", 1},
    {"OneTypedKey", [](F& t, TConvertForm&) { static_cast<C&>(t).Keys("3"); }, "edtNumberFromChange", 1},
    {"SelectionSetByCode", [](F&, TConvertForm& f) { f.lboUnitsTo->SelectIndex(1); }, "lboUnitsToClick", 0},
    {"QtCurrentRowSetByCode", [](F&, TConvertForm& f) { f.lboUnitsTo->setCurrentRow(3); }, "lboUnitsToClick", 0},
    {"TabIntoListWithoutSelection",
     [](F&, TConvertForm& f) {
         f.lboUnitsTo->SelectIndex(-1);
         f.edtNumberFrom->setFocus();
         QTest::keyClick(f.edtNumberFrom, Qt::Key_Tab);
         // Zero runs would prove nothing if the focus had never reached the list.
         ASSERT_EQ(QApplication::focusWidget(), f.lboUnitsTo);
         EXPECT_EQ(f.lboUnitsTo->SelectedIndex(), -1);
     },
     "lboUnitsToClick", 0},
    {"OneClickOnAnItem", [](F& t, TConvertForm& f) { static_cast<C&>(t).Click(f.lboUnitsTo, 1); }, "lboUnitsToClick",
     1},
    {"OneClickOnTheSelectedItem", [](F& t, TConvertForm& f) { static_cast<C&>(t).Click(f.lboUnitsTo, 2); },
     "lboUnitsToClick", 1},
    {"OneArrowKey",
     [](F& t, TConvertForm& f) {
         f.lboUnitsTo->setFocus();
         static_cast<C&>(t).Key(f.lboUnitsTo, Qt::Key_Down);
         EXPECT_EQ(f.lboUnitsTo->SelectedIndex(), 3);
     },
     "lboUnitsToClick", 1},
    {"ArrowKeyAtTheEnd",
     [](F& t, TConvertForm& f) {
         // Row 5 is the last, so Down has nowhere to go and the selection does not change.
         f.lboUnitsTo->SelectIndex(5);
         f.lboUnitsTo->setFocus();
         static_cast<C&>(t).Key(f.lboUnitsTo, Qt::Key_Down);
     },
     "lboUnitsToClick", 0},
    {"DoubleClickRunsTheClickOnce",
     [](F&, TConvertForm& f) {
         DoubleClick(f.lboDimensions, 1);
     },
     "lboDimensionsClick", 1},
    {"DoubleClickRunsTheDoubleClickOnce",
     [](F&, TConvertForm& f) {
         // The units list is locked at the start, so the handler runs yet starts no editor, and no
         // box may appear.
         DoubleClick(f.lboDimensions, 1);
     },
     "lboDimensionsDblClick", 1},
    {"CtrlClickDoesNotLeaveTheListWithoutSelection",
     [](F&, TConvertForm& f) {
         // In a plain Qt list, Ctrl+click on the selected item would deselect it; here row 2 must
         // stay selected, and the click still counts.
         QTest::mouseClick(f.lboUnitsTo->viewport(), Qt::LeftButton, Qt::ControlModifier,
                           f.lboUnitsTo->visualItemRect(f.lboUnitsTo->item(2)).center());
         EXPECT_EQ(f.lboUnitsTo->SelectedIndex(), 2);
     },
     "lboUnitsToClick", 1},
    {"UncheckedRadioCheckedByCode", [](F&, TConvertForm& f) { f.CheckRadio(f.radFixed); }, "radFixedClick", 1},
    {"CheckedRadioCheckedByCode", [](F&, TConvertForm& f) { f.CheckRadio(f.radAuto); }, "radAutoClick", 0},
    {"ClickOnCheckedRadio", [](F& t, TConvertForm& f) { static_cast<C&>(t).Press(f.radAuto); }, "radAutoClick", 0},
    {"ClickOnUncheckedRadio", [](F& t, TConvertForm& f) { static_cast<C&>(t).Press(f.radNumber); }, "radNumberClick",
     1},
    {"ReturnInTheInput",
     [](F& t, TConvertForm& f) { static_cast<C&>(t).Key(f.edtNumberFrom, Qt::Key_Return); }, "btnConvertClick", 1},
    {"EnterInTheResult", [](F& t, TConvertForm& f) { static_cast<C&>(t).Key(f.edtNumberTo, Qt::Key_Enter); },
     "btnConvertClick", 1},
    {"ReturnOnARadioButton", [](F& t, TConvertForm& f) { static_cast<C&>(t).Key(f.radAuto, Qt::Key_Return); },
     "btnConvertClick", 1},
    {"ReturnInAList", [](F& t, TConvertForm& f) { static_cast<C&>(t).Key(f.lboDimensions, Qt::Key_Return); },
     "btnConvertClick", 1},
    {"CopyMenuAboutToOpen", [](F&, TConvertForm& f) { emit f.mnuCopy->aboutToShow(); }, "mnuCopyClick", 1},
    {"CustomiseMenuAboutToOpen", [](F&, TConvertForm& f) { emit f.mnuCustomise->aboutToShow(); },
     "mnuCustomiseClick", 1},
    {"CopyShortcutRunsTheMenuFirst",
     [](F& t, TConvertForm& f) { static_cast<C&>(t).Key(f.edtNumberFrom, Qt::Key_F3, Qt::ControlModifier); },
     "mnuCopyClick", 1},
    {"CopyShortcutRunsItsEntry",
     [](F& t, TConvertForm& f) { static_cast<C&>(t).Key(f.edtNumberFrom, Qt::Key_F3, Qt::ControlModifier); },
     "mnuCopyRes3Click", 1},
    {"CopyShortcutStopsAtTheDisabledMenu",
     [](F& t, TConvertForm& f) {
         // Emptying the result disables the menu, so the shortcut must not get as far as the
         // menu's handler.
         f.SetEditText(f.edtNumberTo, QString());
         ASSERT_FALSE(f.CopyEnabled());
         static_cast<C&>(t).Key(f.edtNumberFrom, Qt::Key_F1, Qt::ControlModifier);
     },
     "mnuCopyClick", 0},
    {"AutoCalcItemChosen",
     [](F&, TConvertForm& f) {
         // trigger() flips the check mark as a user's choice would; the mark and the AutoCalc flag
         // must both end up off.
         f.mnuAutoCalc->trigger();
         EXPECT_FALSE(f.mnuAutoCalc->isChecked());
         EXPECT_FALSE(f.AutoCalc);
     },
     "mnuAutoCalcClick", 1},
    {"UnlockItemChosenTwice",
     [](F&, TConvertForm& f) {
         f.mnuUnlock->trigger();
         EXPECT_TRUE(f.mnuUnlock->isChecked());
         EXPECT_TRUE(f.mnuEditUnitsList->isEnabled());
         f.mnuUnlock->trigger();
         EXPECT_FALSE(f.mnuUnlock->isChecked());
         EXPECT_FALSE(f.mnuEditUnitsList->isEnabled());
     },
     "mnuUnlockClick", 2},
    {"FillingAndHidingRunNothing",
     [](F&, TConvertForm& f) {
         f.lboUnitsTo->AddItem("Extra");
         f.lboUnitsTo->hide();
         f.lboUnitsTo->show();
         f.lboUnitsTo->setEnabled(false);
         // Clearing takes the selected row away too, and losing the selection this way must not be
         // reported as a click.
         f.lboUnitsTo->Clear();
     },
     "lboUnitsToClick", 0},
};

// The row's name becomes part of the test's name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rows, EventContract, ::testing::ValuesIn(kContract),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormTest, CodeMayPutALongerTextIntoTheResultThanTypingAllows) {
    TConvertForm& f = MakeShown();
    const QString text = QStringLiteral("-1.50000000000000000E+1234");
    // QLineEdit cuts a text passed to setText to its maximum length, so an unchanged text shows
    // that the typing limit does not bind SetEditText.
    f.SetEditText(f.edtNumberTo, text);
    EXPECT_EQ(f.edtNumberTo->text(), text);
    f.SetEditText(f.edtNumberFrom, text + "9");
    EXPECT_EQ(f.edtNumberFrom->text(), text + "9");
}

TEST_F(FormTest, ErrorBoxIsPlainTextWithTheErrorIcon) {
    TConvertForm& f = MakeShown();
    // RunUserEvent catches what the event throws and turns it into a box. The message gains a full
    // stop, and its tags stay in the text as written.
    f.RunUserEvent([] { throw quorvan::Error("<b>bold</b> & more"); });
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "<b>bold</b> & more.");
    EXPECT_EQ(boxes_[0].icon, MessageIcon::Error);
    EXPECT_EQ(boxes_[0].parent, &f);
}

}  // namespace
}  // namespace quorvan::test
