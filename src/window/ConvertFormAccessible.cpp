// What a screen reader reads from the window, and the keys of the two swap
// buttons. The captions the window shows stay as designed: the group captions
// carry padding blanks and status words, the swap buttons are squeezed
// symbols, so every control gets a plain accessible name and a description of
// its own instead. The unit labels get no buddy: a buddy would turn an "&" in a
// unit's name into an access key.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

#include "window/ConvertForm.h"

namespace quorvan {

namespace {

// Qt reports every line edit as editable and lets assistive technology write
// into it, read-only or not. A read-only box gets this interface instead: its
// text can be read, selected and copied, never changed.
class ReadOnlyEditAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ReadOnlyEditAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Edit()->text();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t != QAccessible::Value) QAccessibleWidget::setText(t, text);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.editable = false;
        s.selectableText = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !Edit()->hasSelectedText()) return;
        *startOffset = Edit()->selectionStart();
        *endOffset = *startOffset + static_cast<int>(Edit()->selectedText().size());
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) Edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0) Edit()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override {
        if (startOffset > endOffset) return QString();
        return Edit()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Edit()->text().size()); }
    QRect characterRect(int offset) const override {
        // The box shows its text from the left edge of its contents, scrolled
        // to the caret; an estimate is all a screen reader needs to follow it.
        const QString shown = Edit()->text();
        if (offset < 0 || offset >= shown.size()) return QRect();
        const QFontMetrics metrics(Edit()->font());
        const QRect inner = Edit()->contentsRect();
        const int x = metrics.horizontalAdvance(shown.left(offset));
        const QRect local(inner.left() + x, inner.top(), metrics.horizontalAdvance(shown.at(offset)), inner.height());
        return QRect(Edit()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = Edit()->mapFromGlobal(point);
        if (!Edit()->rect().contains(local)) return -1;
        return Edit()->cursorPositionAt(local);
    }
    void scrollToSubstring(int startIndex, int) override { Edit()->setCursorPosition(startIndex); }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return QString();
    }
};

const char kReadOnlyToAssistiveTechnology[] = "quorvanReadOnlyToAssistiveTechnology";

QAccessibleInterface* ReadOnlyEditFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QLineEdit") || !object->property(kReadOnlyToAssistiveTechnology).toBool())
        return nullptr;
    return new ReadOnlyEditAccessible(static_cast<QLineEdit*>(object));
}

// Hands a read-only box the interface above. Qt keeps one interface for each
// object once made; one made before (while the box was built) is dropped.
void MakeReadOnlyToAssistiveTechnology(QLineEdit* edit) {
    static const bool installed = [] {
        QAccessible::installFactory(ReadOnlyEditFactory);
        return true;
    }();
    (void)installed;
    edit->setProperty(kReadOnlyToAssistiveTechnology, true);
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(edit);
    if (made && !dynamic_cast<ReadOnlyEditAccessible*>(made)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
        QAccessible::queryAccessibleInterface(edit);
    }
}

void Describe(QWidget* control, const char* name, const char* description) {
    control->setAccessibleName(QString::fromLatin1(name));
    control->setAccessibleDescription(QString::fromLatin1(description));
}

}  // namespace

// A screen reader speaks a description that changes while the focus stays in
// the input box, so each real change is announced, and only a real one.
void TConvertForm::SetAccessibleDescription(QWidget* control, const QString& description) {
    if (control->accessibleDescription() == description) return;
    control->setAccessibleDescription(description);
    QAccessibleEvent changed(control, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
    if (DescriptionTrace) DescriptionTrace(control);
}

// What the window shows of the last calculation, in words: the input's unit and
// the outcome go with the input box, which has the focus while the user types;
// the result's unit and note go with the result box. The note is the result
// caption's, so "(may need scrolling)", which the caption also marks in red, is
// said too. A failed input is said in words only: Qt's `invalid` state means an
// object that no longer exists and is never set.
void TConvertForm::UpdateAccessibleDescriptions() {
    if (calculationDepth_ > 0) return;  // Calculate describes its outcome once, as it ends
    const QString fromUnit = lblFrom->text().trimmed();
    const QString toUnit = lblTo->text().trimmed();
    QString note = grpNumberTo->title().trimmed();
    if (note.startsWith(QLatin1String("Result"))) note = note.mid(6).trimmed();

    QString outcome;
    const QString inputCaption = grpNumberFrom->title().trimmed();
    if (inputCaption != QLatin1String("Value to be converted")) {
        outcome = inputCaption;
    } else if (!edtNumberTo->text().isEmpty()) {
        outcome = QStringLiteral("= ") + edtNumberTo->text();
        if (!toUnit.isEmpty()) outcome += QLatin1Char(' ') + toUnit;
        if (!note.isEmpty()) outcome += QStringLiteral(", ") + note;
    }
    QString input = fromUnit;
    if (!outcome.isEmpty()) {
        if (input.isEmpty()) input = outcome;
        else input += (outcome.startsWith(QLatin1Char('=')) ? QStringLiteral(" ") : QStringLiteral(", ")) + outcome;
    }
    QString result = toUnit;
    if (!note.isEmpty()) result += (result.isEmpty() ? QString() : QStringLiteral(", ")) + note;

    SetAccessibleDescription(edtNumberFrom, input);
    SetAccessibleDescription(edtNumberTo, result);
}

void TConvertForm::BuildAccessibility() {
    MakeReadOnlyToAssistiveTechnology(edtNumberTo);
    Describe(grpNumberFrom, "Value to be converted", "");
    Describe(edtNumberFrom, "Value to be converted", "");
    Describe(grpNumberTo, "Result", "");
    Describe(edtNumberTo, "Result", "");
    Describe(grpDimensions, "Dimension", "");
    Describe(lboDimensions, "Dimension", "The kind of quantity to convert");
    Describe(grpFrom, "From", "");
    Describe(lboUnitsFrom, "From unit", "The unit of the value to be converted");
    Describe(grpTo, "To", "");
    Describe(lboUnitsTo, "To unit", "The unit of the result");
    Describe(grpResultFormat, "Format", "");
    Describe(lboDecDigits, "Decimals", "Decimal places of the result");
    Describe(lboTotDigits, "Digits", "Significant digits of the result");
    Describe(radAuto, "Auto", "Result with up to 18 significant digits, in the shortest form");
    Describe(radExponent, "Scientific", "Result with a mantissa and an exponent, to the chosen digits");
    Describe(radFixed, "Fixed", "Result in decimal places, to the chosen decimals");
    Describe(radNumber, "Grouped", "Result in decimal places with thousands separators, to the chosen decimals");
    Describe(btnSwapUnits, "Swap units", "Exchanges the From and To units (Alt+U)");
    Describe(btnSwapResult, "Use result as value", "Puts the result into the value to be converted (Alt+R)");
    Describe(btnConvert, "Convert", "Calculates the result (Enter)");

    // The swap buttons take no focus, so their access keys are the keyboard's
    // way to them. The window owns the keys and presses the button at once;
    // the buttons' own mnemonics would press them only after an animation
    // timer, and two owners of one key would make it ambiguous.
    for (QPushButton* button : {btnSwapUnits, btnSwapResult}) {
        const QKeySequence key = QKeySequence::mnemonic(button->text());
        button->setShortcut(QKeySequence());
        auto* shortcut = new QShortcut(key, this);
        shortcut->setObjectName(button->objectName() + QStringLiteral("Key"));
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    }
}

}  // namespace quorvan
