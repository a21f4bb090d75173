// The window as a screen reader reads it, through Qt's accessibility
// interfaces: every control's name, role, description and state.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <functional>

#include "support/FormFixture.h"

namespace quorvan::test {
namespace {

using Accessibility = FormTest;

QAccessibleInterface* Read(QObject* control) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control);
    EXPECT_NE(a, nullptr);
    return a;
}

std::string Name(QObject* control) { return Read(control)->text(QAccessible::Name).toStdString(); }
std::string Description(QObject* control) { return Read(control)->text(QAccessible::Description).toStdString(); }

TEST_F(Accessibility, EveryControlHasAPlainNameARoleAndADescription) {
    TConvertForm& f = MakeShown();
    struct Row {
        QWidget* control;
        const char* name;
        QAccessible::Role role;
        bool described;
    };
    const Row rows[] = {
        {f.edtNumberFrom, "Value to be converted", QAccessible::EditableText, false},
        {f.edtNumberTo, "Result", QAccessible::EditableText, false},
        {f.lboDimensions, "Dimension", QAccessible::List, true},
        {f.lboUnitsFrom, "From unit", QAccessible::List, true},
        {f.lboUnitsTo, "To unit", QAccessible::List, true},
        {f.lboDecDigits, "Decimals", QAccessible::List, true},
        {f.lboTotDigits, "Digits", QAccessible::List, true},
        {f.btnSwapUnits, "Swap units", QAccessible::Button, true},
        {f.btnSwapResult, "Use result as value", QAccessible::Button, true},
        {f.radAuto, "Auto", QAccessible::RadioButton, true},
        {f.radExponent, "Scientific", QAccessible::RadioButton, true},
        {f.radFixed, "Fixed", QAccessible::RadioButton, true},
        {f.radNumber, "Grouped", QAccessible::RadioButton, true},
        {f.grpNumberFrom, "Value to be converted", QAccessible::Grouping, false},
        {f.grpNumberTo, "Result", QAccessible::Grouping, false},
        {f.grpDimensions, "Dimension", QAccessible::Grouping, false},
        {f.grpFrom, "From", QAccessible::Grouping, false},
        {f.grpTo, "To", QAccessible::Grouping, false},
        {f.grpResultFormat, "Format", QAccessible::Grouping, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control->objectName().toStdString());
        QAccessibleInterface* a = Read(row.control);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(Name(row.control), row.name);
        EXPECT_EQ(a->role(), row.role);
        if (row.described) EXPECT_FALSE(Description(row.control).empty());
        EXPECT_FALSE(a->state().invalid);
    }
    // The swap buttons tell their keys.
    EXPECT_NE(Description(f.btnSwapUnits).find("Alt+U"), std::string::npos);
    EXPECT_NE(Description(f.btnSwapResult).find("Alt+R"), std::string::npos);
}

TEST_F(Accessibility, TheVisibleCaptionsStayAsDesigned) {
    TConvertForm& f = MakeShown();
    EXPECT_EQ(f.btnSwapUnits->text(), "< &Unit >");
    EXPECT_EQ(f.btnSwapResult->text(), "< &Res   ");
    EXPECT_EQ(Caption(f.grpNumberFrom), " Value to be converted ");
    EXPECT_EQ(Caption(f.grpNumberTo), " Result ");
    EXPECT_EQ(Caption(f.grpDimensions), " Dimension ");
    // The unit labels lend nothing to the boxes: an "&" in a unit's name
    // must never become an access key.
    EXPECT_EQ(f.lblFrom->buddy(), nullptr);
    EXPECT_EQ(f.lblTo->buddy(), nullptr);
}

TEST_F(Accessibility, TheResultIsReadOnlyAndTheInputEditable) {
    TConvertForm& f = MakeShown();
    const QAccessible::State result = Read(f.edtNumberTo)->state();
    EXPECT_TRUE(result.readOnly);
    EXPECT_FALSE(result.editable);
    const QAccessible::State input = Read(f.edtNumberFrom)->state();
    EXPECT_FALSE(input.readOnly);
    EXPECT_TRUE(input.editable);
    QAccessibleInterface* box = Read(f.edtNumberTo);
    EXPECT_EQ(box->text(QAccessible::Value).toStdString(), "1000");
    ASSERT_NE(box->textInterface(), nullptr);
    EXPECT_EQ(box->textInterface()->text(0, box->textInterface()->characterCount()).toStdString(), "1000");
    // Nothing a tool writes reaches the result.
    EXPECT_EQ(box->editableTextInterface(), nullptr);
    box->setText(QAccessible::Value, QStringLiteral("42"));
    EXPECT_EQ(Text(f.edtNumberTo), "1000");
    EXPECT_NE(Read(f.edtNumberFrom)->editableTextInterface(), nullptr);
}

// What a dictation or braille tool does to the input box, through the
// interfaces that AT-SPI's set-text, insert and delete calls reach.
struct ToolEdit {
    const char* name;
    std::function<void(QAccessibleInterface*)> act;
    const char* input;  // the input box's text after it
    const char* result;
    int beeps = 0;  // a text that does not fit is refused with the beep
};

void PrintTo(const ToolEdit& edit, std::ostream* os) { *os << edit.name; }

class ToolEdits : public FormTest, public ::testing::WithParamInterface<ToolEdit> {};

TEST_P(ToolEdits, RunTheInputHandlerOnceAndCalculate) {
    const ToolEdit& edit = GetParam();
    TConvertForm& f = MakeShown();
    ASSERT_EQ(Text(f.edtNumberFrom), "1");
    std::vector<std::string> trace;
    f.HandlerTrace = [&](std::string_view handler) { trace.emplace_back(handler); };
    edit.act(Read(f.edtNumberFrom));
    f.HandlerTrace = nullptr;
    EXPECT_EQ(Text(f.edtNumberFrom), edit.input);
    EXPECT_EQ(Text(f.edtNumberTo), edit.result);
    EXPECT_EQ(beeps_, edit.beeps);
    EXPECT_EQ(Caption(f.grpNumberFrom), edit.input == std::string("abc") ? " Value cannot be converted "
                                                                         : " Value to be converted ");
    const bool changed = std::string(edit.input) != "1";
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "edtNumberFromChange"), changed ? 1 : 0)
        << ::testing::PrintToString(trace);
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
}

const ToolEdit kToolEdits[] = {
    {"SetTextContents", [](QAccessibleInterface* a) { a->editableTextInterface()->replaceText(0, 1, "2.5"); }, "2.5",
     "2500"},
    {"InsertText", [](QAccessibleInterface* a) { a->editableTextInterface()->insertText(1, "5"); }, "15", "15000"},
    {"DeleteText", [](QAccessibleInterface* a) { a->editableTextInterface()->deleteText(0, 1); }, "", ""},
    {"SetValue", [](QAccessibleInterface* a) { a->setText(QAccessible::Value, "3"); }, "3", "3000"},
    {"TheSameText", [](QAccessibleInterface* a) { a->editableTextInterface()->replaceText(0, 1, "1"); }, "1", "1000"},
    {"NotANumber", [](QAccessibleInterface* a) { a->editableTextInterface()->replaceText(0, 1, "abc"); }, "abc", ""},
    // The box holds 25 characters; a tool's text, like a paste, fits whole or not at all.
    {"SetTextContentsThatFills",
     [](QAccessibleInterface* a) { a->editableTextInterface()->replaceText(0, 1, "1.00000000000000000000000"); },
     "1.00000000000000000000000", "1000"},
    {"SetTextContentsPastTheLength",
     [](QAccessibleInterface* a) { a->editableTextInterface()->replaceText(0, 1, "6.02214076000000000000000e23"); },
     "1", "1000", 1},
    {"InsertTextThatFills",
     [](QAccessibleInterface* a) { a->editableTextInterface()->insertText(1, ".00000000000000000000005"); },
     "1.00000000000000000000005", "1000", 0},
    {"InsertTextPastTheLength",
     [](QAccessibleInterface* a) { a->editableTextInterface()->insertText(1, "0000000000000000000000000"); }, "1",
     "1000", 1},
    {"SetValuePastTheLength",
     [](QAccessibleInterface* a) { a->setText(QAccessible::Value, "6.02214076000000000000000e23"); }, "1", "1000",
     1},
};
INSTANTIATE_TEST_SUITE_P(Accessibility, ToolEdits, ::testing::ValuesIn(kToolEdits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Accessibility, AToolEditMarksAnInputThatCannotBeConverted) {
    TConvertForm& f = MakeShown();
    Read(f.edtNumberFrom)->editableTextInterface()->replaceText(0, 1, "abc");
    EXPECT_EQ(Caption(f.grpNumberFrom), " Value cannot be converted ");
    EXPECT_FALSE(f.CopyEnabled());
}

// Counts the description-changed events the window sends, as a screen reader
// would receive them.
class DescriptionEvents {
public:
    explicit DescriptionEvents(TConvertForm& form) : form_(form) {
        form_.DescriptionTrace = [this](QObject* control) { events_.push_back(control); };
    }
    ~DescriptionEvents() { form_.DescriptionTrace = nullptr; }
    // How many arrived for the control since the last call.
    int Take(QObject* control) {
        const auto n = std::count(events_.begin(), events_.end(), control);
        events_.erase(std::remove(events_.begin(), events_.end(), control), events_.end());
        return static_cast<int>(n);
    }

private:
    TConvertForm& form_;
    std::vector<QObject*> events_;
};

TEST_F(Accessibility, TheInputDescriptionSaysEveryOutcomeOnceAsItChanges) {
    TConvertForm& f = MakeShown();
    DescriptionEvents events(f);
    EXPECT_EQ(Description(f.edtNumberFrom), "Metre = 1000 Millimetre");
    EXPECT_EQ(Description(f.edtNumberTo), "Millimetre");

    Type("2");
    EXPECT_EQ(Description(f.edtNumberFrom), "Metre = 2000 Millimetre");
    EXPECT_EQ(events.Take(f.edtNumberFrom), 1);
    EXPECT_EQ(events.Take(f.edtNumberTo), 0);  // its unit and note stayed

    Type("x");
    EXPECT_EQ(Description(f.edtNumberFrom), "Metre, Value cannot be converted");
    EXPECT_EQ(events.Take(f.edtNumberFrom), 1);
    EXPECT_FALSE(Read(f.edtNumberFrom)->state().invalid);

    PressKey(f.edtNumberFrom, Qt::Key_Backspace);
    EXPECT_EQ(Description(f.edtNumberFrom), "Metre = 2000 Millimetre");
    EXPECT_EQ(events.Take(f.edtNumberFrom), 1);

    // A format with a note: both boxes say it.
    ClickButton(f.radFixed);
    EXPECT_EQ(Description(f.edtNumberFrom), "Metre = 2000.00 Millimetre, to 2 decimal places");
    EXPECT_EQ(Description(f.edtNumberTo), "Millimetre, to 2 decimal places");
    EXPECT_EQ(events.Take(f.edtNumberFrom), 1);
    EXPECT_EQ(events.Take(f.edtNumberTo), 1);

    // Another unit.
    ClickItem(f.lboUnitsTo, 0);
    EXPECT_EQ(Description(f.edtNumberFrom), "Metre = 2.00 Metre, to 2 decimal places");
    EXPECT_EQ(Description(f.edtNumberTo), "Metre, to 2 decimal places");
    EXPECT_EQ(events.Take(f.edtNumberFrom), 1);
    EXPECT_EQ(events.Take(f.edtNumberTo), 1);

    // Nothing new, nothing said.
    ClickItem(f.lboUnitsTo, 0);
    EXPECT_EQ(events.Take(f.edtNumberFrom), 0);
    EXPECT_EQ(events.Take(f.edtNumberTo), 0);
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
}

TEST_F(Accessibility, TheDescriptionsCarryTheCaptionNotes) {
    TConvertForm& f = MakeShown();
    ClickButton(f.radFixed);
    // A shorter box makes the note of trimmed zeros and the scrolling mark.
    f.SetMaxLength(f.edtNumberTo, 5);
    ClearInput();
    Type("1");
    ASSERT_EQ(Text(f.edtNumberTo), "1000");
    EXPECT_EQ(Description(f.edtNumberFrom),
              "Metre = 1000 Millimetre, to 2 decimal places (trailing 0's truncated)");
    EXPECT_EQ(Description(f.edtNumberTo), "Millimetre, to 2 decimal places (trailing 0's truncated)");
    f.SetMaxLength(f.edtNumberTo, 3);
    Type("2");
    ASSERT_EQ(Caption(f.grpNumberTo), " Result to 2 decimal places (may need scrolling) ");
    EXPECT_EQ(Description(f.edtNumberFrom), "Metre = 12000 Millimetre, to 2 decimal places (may need scrolling)");
    EXPECT_EQ(Description(f.edtNumberTo), "Millimetre, to 2 decimal places (may need scrolling)");
}

TEST_F(Accessibility, WithoutAutoCalcTheClearedResultIsSaidAndEnterSaysTheNewOne) {
    TConvertForm& f = MakeShown();
    f.mnuAutoCalc->trigger();
    DescriptionEvents events(f);
    Type("5");
    EXPECT_EQ(Text(f.edtNumberTo), "");
    EXPECT_EQ(Description(f.edtNumberFrom), "Metre");
    EXPECT_EQ(events.Take(f.edtNumberFrom), 1);
    PressKey(f.edtNumberFrom, Qt::Key_Return);
    EXPECT_EQ(Description(f.edtNumberFrom), "Metre = 5000 Millimetre");
    EXPECT_EQ(events.Take(f.edtNumberFrom), 1);
}

// The swap buttons take no focus; their access keys reach them from anywhere
// in the window, as a keyboard user presses them.
TEST_F(Accessibility, AltUSwapsTheUnitsAndAltRUsesTheResult) {
    TConvertForm& f = MakeShown();
    ASSERT_EQ(f.lboUnitsTo->SelectedIndex(), 2);
    std::vector<std::string> trace;
    f.HandlerTrace = [&](std::string_view handler) { trace.emplace_back(handler); };

    f.edtNumberFrom->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::AltModifier);
    EXPECT_EQ(f.lboUnitsFrom->SelectedIndex(), 2);
    EXPECT_EQ(f.lboUnitsTo->SelectedIndex(), 0);
    EXPECT_EQ(Text(f.edtNumberTo), "0.001");

    // From a list too.
    f.lboDimensions->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(Text(f.edtNumberFrom), "0.001");
    EXPECT_EQ(Text(f.edtNumberTo), "1E-6");
    f.HandlerTrace = nullptr;
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "btnSwapUnitsClick"), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "btnSwapResultClick"), 1);
    EXPECT_EQ(f.btnSwapUnits->text(), "< &Unit >");
    EXPECT_EQ(f.btnSwapResult->text(), "< &Res   ");
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
}

// A unit label is cut at its width; the whole name is its tooltip and what
// a screen reader reads of it, whatever the width.
TEST_F(Accessibility, ACutUnitNameIsReadWholeFromTheTooltipAndByTheScreenReader) {
    // Names well past the labels' width in any system font: one that fits by
    // a pixel on some system would prove nothing there.
    set_.length = SystemBytes(
        "<Square metre of floor area (m\u00b2), 1\n>Square mile of US survey (mi\u00b2), 3.861006E-7\nAre, 0.01\n");
    WriteData(set_);
    TConvertForm& f = MakeShown();
    struct Shown {
        Label* label;
        std::string name;
    };
    for (const Shown& shown :
         {Shown{f.lblFrom, "Square metre of floor area (m\u00b2)"}, Shown{f.lblTo, "Square mile of US survey (mi\u00b2)"}}) {
        SCOPED_TRACE(shown.label->objectName().toStdString());
        const QString name = QString::fromUtf8(shown.name.c_str());
        // Cut as the layout cuts it, at the same width as before.
        ASSERT_LT(shown.label->width(), QFontMetrics(shown.label->font()).horizontalAdvance(name));
        EXPECT_EQ(shown.label->width(), shown.label->MaxWidth());
        EXPECT_EQ(shown.label->text().toStdString(), shown.name);
        EXPECT_EQ(Name(shown.label), shown.name);
        // A user resting the mouse on it reads the whole name.
        QHelpEvent hover(QEvent::ToolTip, shown.label->rect().center(),
                         shown.label->mapToGlobal(shown.label->rect().center()));
        QApplication::sendEvent(shown.label, &hover);
        EXPECT_EQ(QToolTip::text().toStdString(), shown.name);
        QToolTip::hideText();
    }
    // A short name is told as it is; no unit, no tooltip.
    ClickItem(f.lboUnitsTo, 2);
    EXPECT_EQ(f.lblTo->toolTip().toStdString(), "Are");
    EXPECT_EQ(Name(f.lblTo), "Are");
    ClickItem(f.lboDimensions, 2);  // a separator
    EXPECT_TRUE(f.lblFrom->toolTip().isEmpty());
    EXPECT_TRUE(f.lblTo->toolTip().isEmpty());
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
}

// A format's access key checks its button at once. The keys typed after it
// are queued behind it, as a fast typist's are: the window's platform hands
// each one to the control that has the focus when its turn comes, with no
// event processed in between. With Auto Focus on, that is the value box.
struct FormatKey {
    const char* name;
    const char* start;  // the format button clicked first; nullptr: Auto, as the window starts
    Qt::Key key;
    const char* checked;  // the format button checked after it
    bool autoFocus;
    const char* focusBefore;  // where the focus is when the key is pressed
    const char* focusAfter;
    int handlerRuns;  // of the checked button's handler
    bool noDecimals = false;  // an empty decimals list, which leaves Fixed and Grouped disabled
};

void PrintTo(const FormatKey& row, std::ostream* os) { *os << row.name; }

// Keys as the platform delivers them, each to the focus of its moment.
void TypeThroughWindow(QWindow* window, const char* keys) {
    for (const char* key = keys; *key; ++key) QTest::keyClick(window, *key);
}

class FormatKeys : public FormTest, public ::testing::WithParamInterface<FormatKey> {};

TEST_P(FormatKeys, CheckTheFormatAtOnceAndTheKeysAfterThemReachTheFocus) {
    const FormatKey& row = GetParam();
    if (row.noDecimals) {
        set_.decimals = "";
        WriteData(set_);
    }
    TConvertForm& f = MakeShown();
    if (row.start) ClickButton(f.findChild<QRadioButton*>(QString::fromLatin1(row.start)));
    if (!row.autoFocus) f.mnuAutoFocus->trigger();
    ASSERT_EQ(f.AutoFocus, row.autoFocus);
    auto* before = f.findChild<QWidget*>(QString::fromLatin1(row.focusBefore));
    ASSERT_NE(before, nullptr);
    before->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), before);
    std::vector<std::string> trace;
    f.HandlerTrace = [&](std::string_view handler) { trace.emplace_back(handler); };

    QWindow* window = f.windowHandle();
    QTest::keyClick(window, row.key, Qt::AltModifier);
    const bool typing = std::string(row.focusAfter) == "edtNumberFrom";
    if (typing) TypeThroughWindow(window, "12345");
    f.HandlerTrace = nullptr;

    auto* checked = f.findChild<QRadioButton*>(QString::fromLatin1(row.checked));
    ASSERT_NE(checked, nullptr);
    EXPECT_TRUE(checked->isChecked());
    EXPECT_EQ(std::count(trace.begin(), trace.end(), row.checked + std::string("Click")), row.handlerRuns)
        << ::testing::PrintToString(trace);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), row.focusAfter);
    if (typing) EXPECT_EQ(Text(f.edtNumberFrom), "12345");
    EXPECT_EQ(f.radAuto->text(), "Aut&o");
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
}

const FormatKey kFormatKeys[] = {
    {"AltEFromTheInput", nullptr, Qt::Key_E, "radExponent", true, "edtNumberFrom", "edtNumberFrom", 1},
    {"AltFFromAList", nullptr, Qt::Key_F, "radFixed", true, "lboUnitsTo", "edtNumberFrom", 1},
    {"AltGFromAList", nullptr, Qt::Key_G, "radNumber", true, "lboDimensions", "edtNumberFrom", 1},
    {"AltOFromFixed", "radFixed", Qt::Key_O, "radAuto", true, "lboUnitsFrom", "edtNumberFrom", 1},
    // The mode in force: its key changes nothing, the focus included.
    {"AltOInForce", nullptr, Qt::Key_O, "radAuto", true, "lboUnitsTo", "lboUnitsTo", 0},
    {"AltGInForce", "radNumber", Qt::Key_G, "radNumber", true, "lboUnitsTo", "lboUnitsTo", 0},
    {"AltFWithoutAutoFocus", nullptr, Qt::Key_F, "radFixed", false, "lboUnitsTo", "lboUnitsTo", 1},
    {"AltFWhileFixedIsDisabled", nullptr, Qt::Key_F, "radAuto", true, "lboUnitsTo", "lboUnitsTo", 0, true},
};
INSTANTIATE_TEST_SUITE_P(Accessibility, FormatKeys, ::testing::ValuesIn(kFormatKeys),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Accessibility, ADisabledSwapButtonIgnoresItsKey) {
    TConvertForm& f = MakeShown();
    ClickItem(f.lboUnitsTo, 0);  // the same unit on both sides
    ASSERT_FALSE(f.btnSwapUnits->isEnabled());
    ClearInput();
    Type("1");
    ASSERT_FALSE(f.btnSwapResult->isEnabled());  // the result equals the input
    std::vector<std::string> trace;
    f.HandlerTrace = [&](std::string_view handler) { trace.emplace_back(handler); };
    QTest::keyClick(f.edtNumberFrom, Qt::Key_U, Qt::AltModifier);
    QTest::keyClick(f.edtNumberFrom, Qt::Key_R, Qt::AltModifier);
    f.HandlerTrace = nullptr;
    EXPECT_TRUE(trace.empty()) << ::testing::PrintToString(trace);
    EXPECT_EQ(Text(f.edtNumberFrom), "1");
}

// Every control that takes the focus shows that it has it: its picture with
// the focus differs from the one without it all along its edge, a frame at
// least one pixel wide. The picture counts device pixels, so the frame must
// hold at every scale; a second run of this test has the platform scale 2.
using FocusFrame = FormTest;

// The pixels along the picture's edge at which the two pictures are the same.
int SameAlongTheEdge(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int same = 0;
    const int w = a.width(), h = a.height();
    for (int x = 0; x < w; ++x) {
        same += a.pixel(x, 0) == b.pixel(x, 0);
        same += h > 1 && a.pixel(x, h - 1) == b.pixel(x, h - 1);
    }
    for (int y = 1; y + 1 < h; ++y) {
        same += a.pixel(0, y) == b.pixel(0, y);
        same += w > 1 && a.pixel(w - 1, y) == b.pixel(w - 1, y);
    }
    return same;
}

TEST_F(FocusFrame, EveryControlThatTakesTheFocusShowsItAllRound) {
    TConvertForm& f = MakeShown();
    const char* scale = std::getenv("QT_SCALE_FACTOR");
    const qreal expectedScale = scale ? std::atof(scale) : 1.0;
    std::set<std::string> seen;
    // Fixed shows the decimals list, Scientific the digits list.
    for (QRadioButton* mode : {f.radFixed, f.radExponent}) {
        ClickButton(mode);
        for (QWidget* control : f.findChildren<QWidget*>()) {
            if (control->focusPolicy() == Qt::NoFocus || !control->isVisible() || !control->isEnabled()) continue;
            SCOPED_TRACE(control->objectName().toStdString());
            seen.insert(control->objectName().toStdString());
            // The focus elsewhere, on a control of another kind.
            QWidget* elsewhere = control == f.lboDimensions ? static_cast<QWidget*>(f.edtNumberFrom) : f.lboDimensions;
            elsewhere->setFocus();
            ASSERT_FALSE(control->hasFocus());
            const QPixmap without = control->grab();
            const int parts = Read(control)->childCount();
            control->setFocus();
            ASSERT_TRUE(control->hasFocus());
            const QPixmap with = control->grab();
            // The frame is drawn, not a part a screen reader would find.
            EXPECT_EQ(Read(control)->childCount(), parts);
            EXPECT_EQ(with.devicePixelRatio(), expectedScale);
            EXPECT_EQ(SameAlongTheEdge(without.toImage(), with.toImage()), 0);
        }
    }
    const std::set<std::string> expected = {"lboDimensions", "lboUnitsFrom", "lboUnitsTo",  "lboDecDigits",
                                            "lboTotDigits",  "edtNumberFrom", "edtNumberTo", "radAuto",
                                            "radExponent",   "radFixed",      "radNumber"};
    EXPECT_EQ(seen, expected);
}

// Tab visits every control a keyboard user needs and comes back round: no
// trap, and the result box (no tab stop by design) and the flat buttons are
// left out.
TEST_F(Accessibility, TabGoesRoundEveryControlAndShiftTabBack) {
    TConvertForm& f = MakeShown();
    ClickButton(f.radFixed);
    f.lboDimensions->setFocus();
    std::vector<QWidget*> visited;
    for (int i = 0; i < 12 && (visited.empty() || QApplication::focusWidget() != f.lboDimensions); ++i) {
        visited.push_back(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(QApplication::focusWidget(), f.lboDimensions);
    const std::vector<QWidget*> expected = {f.lboDimensions, f.edtNumberFrom, f.lboUnitsTo, f.lboUnitsFrom,
                                            f.lboDecDigits,  f.radFixed};
    EXPECT_EQ(visited, expected);
    std::vector<QWidget*> back;
    for (size_t i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        back.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(back, std::vector<QWidget*>(expected.rbegin(), expected.rend()));
}

TEST_F(Accessibility, TheArrowKeysChooseTheFormat) {
    TConvertForm& f = MakeShown();
    ASSERT_TRUE(f.radAuto->isChecked());
    f.radAuto->setFocus();
    std::vector<std::string> trace;
    f.HandlerTrace = [&](std::string_view handler) { trace.emplace_back(handler); };
    QTest::keyClick(f.radAuto, Qt::Key_Down);
    f.HandlerTrace = nullptr;
    EXPECT_TRUE(f.radExponent->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), f.radExponent);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "radExponentClick"), 1);
    EXPECT_EQ(Text(f.edtNumberTo), "1.000E+3");
}

TEST_F(Accessibility, TheMenusOpenByTheirAccessKeys) {
    TConvertForm& f = MakeShown();
    struct Row {
        Qt::Key key;
        QMenu* menu;
    };
    for (const Row& row : {Row{Qt::Key_A, f.mnuAuto}, Row{Qt::Key_C, f.mnuCopy}, Row{Qt::Key_M, f.mnuCustomise},
                           Row{Qt::Key_H, f.mnuHelp}}) {
        SCOPED_TRACE(row.menu->objectName().toStdString());
        f.edtNumberFrom->setFocus();
        QTest::keyClick(f.edtNumberFrom, row.key, Qt::AltModifier);
        EXPECT_TRUE(row.menu->isVisible());
        QTest::keyClick(row.menu, Qt::Key_Escape);
        EXPECT_FALSE(row.menu->isVisible());
    }
}

// A message box is read as one, with its text: the real box, as the program
// shows it, inspected while it is open and then closed by Enter.
TEST_F(Accessibility, AMessageBoxIsReadAsAnAlertWithItsText) {
    TConvertForm& f = MakeShown();
    const MessageBoxFunction recorder = SetMessageBoxFunction(nullptr);
    QAccessible::Role role = QAccessible::NoRole;
    std::string name, text;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        seen = true;
        QAccessibleInterface* a = Read(box);
        role = a->role();
        name = a->text(QAccessible::Name).toStdString();
        text = a->text(QAccessible::Value).toStdString();
        QTest::keyClick(box, Qt::Key_Return);
    });
    ShowMessageBox(&f, MessageIcon::Warning, QStringLiteral("Quorvan"),
                   QStringLiteral("The file & its unit cannot be read"));
    SetMessageBoxFunction(recorder);
    ASSERT_TRUE(seen);
    EXPECT_EQ(role, QAccessible::AlertMessage);
    EXPECT_EQ(name, "Quorvan");
    EXPECT_EQ(text, "The file & its unit cannot be read");
}

}  // namespace
}  // namespace quorvan::test
