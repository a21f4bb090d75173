// The few control kinds the window needs beyond plain Qt widgets. Each one
// closes a gap between Qt and the behaviour the window's logic relies on:
// list boxes that report only the user's own selection changes and keep the
// data file's bytes of every item, group boxes whose caption colour is their
// own, labels cut at a maximum width, and a typing limit that does not cut text
// put into an edit box by the program.
#pragma once

#include <QColor>
#include <QFocusFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QValidator>

#include <functional>
#include <string_view>

#include "system/SystemText.h"
#include "text/Text.h"

namespace quorvan {

// A list box of byte texts. The item shown is the bytes decoded from the
// system's 8-bit code page; the bytes themselves ride along in Qt::UserRole and
// are what comparisons and saved files use.
//
// The selection is what the logic calls "the selected index": Qt's current row
// alone (set when Tab enters a list that has no selection) does not count.
// userClick is emitted once for each click on the list and for each key that
// moved the selection; setting the selection from code emits nothing.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

    // Adding and removing items emits nothing, like selecting from code: Qt's
    // own clear() would announce the lost selection.
    void AddItem(const Text& bytes);
    void Clear();
    Text ItemBytes(int index) const;  // raises "List index out of bounds (i)" when i is no item

    int SelectedIndex() const;
    Text SelectedBytes() const;  // the selected item's bytes; empty when nothing is selected
    void SelectIndex(int index);  // -1 selects nothing; emits nothing

    // Row height every item gets; the border adds 2 pixels at each side.
    void SetRowHeight(int height);
    int RowHeight() const { return rowHeight_; }
    static constexpr int kBorder = 4;

    // The maximum height of the logic (count x row height + 4 when refilled);
    // -1 while there is none. Lowering it shrinks the list at once.
    void SetMaxHeight(int height);
    int MaxHeight() const { return maxHeight_; }

    // Sets the height, limited by the maximum and cut down to whole rows.
    void SetHeight(int height);

signals:
    void userClick();
    void userDoubleClick();

protected:
    // A click selects; it never leaves the list without a selection.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int rowHeight_ = 13;
    int maxHeight_ = -1;
    int selectedAtPress_ = -1;
    bool pressed_ = false;
};

// A group box whose caption colour can be set without touching the colours of
// the controls inside it (a palette change would be inherited by them).
class GroupBox : public QGroupBox {
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;
    void SetCaptionColor(const QColor& color);
    QColor CaptionColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor captionColor_;  // invalid: the style's own colour
};

// A flat button that takes no focus, its caption drawn edge to edge (and
// squeezed rather than cut when the font runs wider than the design).
class FlatButton : public QPushButton {
    Q_OBJECT
public:
    FlatButton(const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A label that sizes itself to its plain text, cut at a maximum width. Its
// caption is kept as bytes too, for texts that go back to the clipboard. A
// label with a maximum width gives its whole text as its tooltip and its
// accessible name, so a cut text can always be read whole.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
    void SetCaption(const Text& bytes);
    void SetCaption(const QString& text);
    Text CaptionBytes() const { return bytes_; }
    void SetMaxWidth(int width);  // -1: none
    int MaxWidth() const { return maxWidth_; }
    void AutoSize();

private:
    Text bytes_;
    int maxWidth_ = -1;
};

// The maximum length of an edit box as a limit on the user's edits only:
// QLineEdit::setMaxLength would also cut the texts the program puts in.
// Typed keys stop at the limit. Text that arrives whole (a paste, a drop, a
// tool of assistive technology) is taken whole or not at all: a number cut
// short would convert a value the user never gave.
class TypingLimit : public QValidator {
    Q_OBJECT
public:
    // `edit` owns the limit; its text length before each edit is followed.
    TypingLimit(int maxLength, QLineEdit* edit);
    int MaxLength() const { return maxLength_; }
    State validate(QString& input, int& pos) const override;

    // Whether a user's edit from `before` to `after` characters is within the
    // limit; a text never has to grow shorter to be taken.
    bool Fits(qsizetype before, qsizetype after) const { return after <= maxLength_ || after <= before; }

    // Text that the program puts in is taken whole, whatever its length.
    void BeginProgramText() { programText_ = true; }
    void EndProgramText(qsizetype length) {
        programText_ = false;
        lengthBefore_ = length;
    }
    // While a key is being typed, an insertion that does not fit is cut.
    void SetTyping(bool typing) { typing_ = typing; }

private:
    int maxLength_;
    bool programText_ = false;
    bool typing_ = false;
    qsizetype lengthBefore_ = 0;  // the box's text length as it stands before an edit
};

// The input box: tells its typing limit which edits are typed, and refuses a
// drop that does not fit before the source of the drag lets go of the text.
class InputBox : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    TypingLimit* Limit() const;  // nullptr while the box has none

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// A frame one pixel wide just inside a control's edge, in the highlight
// colour, shown while the control has the focus. The styles show the focus
// of some controls only (a list's current row, a dotted line round a
// caption, or nothing at all), and each in its own way; this frame is the
// same on every style and at every scale. Being a focus frame, it is no
// control of its own to assistive technology.
class FocusMark : public QFocusFrame {
    Q_OBJECT
public:
    // Gives the control a frame of its own, which lives as long as it does.
    static void Attach(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    explicit FocusMark(QWidget* control);
    void Follow();
    QWidget* control_;
};

// The platform's beep: how the window says that it refused what the user gave
// it, where a message would change what the window shows.
void Beep();
using BeepFunction = std::function<void()>;
// Replaces the beep (tests count it); an empty function restores the real
// one. Returns the one before.
BeepFunction SetBeepFunction(BeepFunction function);

// What a list row, label or menu caption shows of a system text: at most its
// first few thousand bytes, while the control keeps the bytes whole.
QString ShownLine(std::string_view bytes);

}  // namespace quorvan
