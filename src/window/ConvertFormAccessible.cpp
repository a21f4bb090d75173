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

// What a screen reader reads of an edit box's text: the text itself, the
// caret and the selection.
class EditAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit EditAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Edit()->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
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

// Qt reports every line edit as editable and lets assistive technology write
// into it, read-only or not. A read-only box gets this interface instead: its
// text can be read, selected and copied, never changed.
class ReadOnlyEditAccessible : public EditAccessible {
public:
    using EditAccessible::EditAccessible;

    void setText(QAccessible::Text t, const QString& text) override {
        if (t != QAccessible::Value) QAccessibleWidget::setText(t, text);
    }
    QAccessible::State state() const override {
        QAccessible::State s = EditAccessible::state();
        s.readOnly = true;
        s.editable = false;
        return s;
    }
};

// The input box as a dictation or braille tool writes into it. A text from a
// tool arrives whole, like a paste, and is taken whole or refused with the
// beep: Qt's own interface would take an insertion past the box's length and
// refuse a set text without a sound.
class InputEditAccessible : public EditAccessible, public QAccessibleEditableTextInterface {
public:
    explicit InputEditAccessible(InputBox* edit) : EditAccessible(edit) {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value) Put(text);
        else QAccessibleWidget::setText(t, text);
    }
    QAccessible::State state() const override {
        QAccessible::State s = EditAccessible::state();
        s.editable = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return EditAccessible::interface_cast(t);
    }

    // As in Qt's own interface of an edit box, offset -2 stands for the caret.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override {
        return QAccessibleTextInterface::textBeforeOffset(offset == -2 ? cursorPosition() : offset, type,
                                                          startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override {
        return QAccessibleTextInterface::textAfterOffset(offset == -2 ? cursorPosition() : offset, type,
                                                         startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override {
        return QAccessibleTextInterface::textAtOffset(offset == -2 ? cursorPosition() : offset, type, startOffset,
                                                      endOffset);
    }

    void deleteText(int startOffset, int endOffset) override {
        Put(Edit()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString& text) override { Put(Edit()->text().insert(offset, text)); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        Put(Edit()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    void Put(const QString& text) {
        const TypingLimit* limit = static_cast<InputBox*>(Edit())->Limit();
        if (limit && !limit->Fits(Edit()->text().size(), text.size())) {
            Beep();
            return;
        }
        Edit()->setText(text);
    }
};

const char kReadOnlyToAssistiveTechnology[] = "quorvanReadOnlyToAssistiveTechnology";

QAccessibleInterface* EditFactory(const QString& className, QObject* object) {
    if (auto* input = qobject_cast<InputBox*>(object)) return new InputEditAccessible(input);
    if (className != QLatin1String("QLineEdit") || !object->property(kReadOnlyToAssistiveTechnology).toBool())
        return nullptr;
    return new ReadOnlyEditAccessible(static_cast<QLineEdit*>(object));
}

// Qt keeps one interface for each object once made; one made before (while
// the box was built) is dropped, so the next query goes to the factory.
template <typename Wanted>
void UseOwnInterface(QLineEdit* edit) {
    static const bool installed = [] {
        QAccessible::installFactory(EditFactory);
        return true;
    }();
    (void)installed;
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(edit);
    if (made && !dynamic_cast<Wanted*>(made)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
        QAccessible::queryAccessibleInterface(edit);
    }
}

// Hands a read-only box the read-only interface.
void MakeReadOnlyToAssistiveTechnology(QLineEdit* edit) {
    edit->setProperty(kReadOnlyToAssistiveTechnology, true);
    UseOwnInterface<ReadOnlyEditAccessible>(edit);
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
    UseOwnInterface<InputEditAccessible>(edtNumberFrom);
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
