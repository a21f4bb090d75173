// The window as a screen reader reads it, through Qt's accessibility
// interfaces: every control's name, role, description and state.
#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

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

}  // namespace
}  // namespace quorvan::test
