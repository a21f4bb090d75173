// The event adapter: the one place where Qt's events meet the handlers.
//
// The handlers rely on these rules. A change the program makes itself runs the
// control's handler at once, nested in the code that made it, and only when
// something changed: a different text in an edit box runs its change handler;
// checking an unchecked radio button runs its click handler; selecting a list
// entry from code runs nothing. The user's own actions enter through Qt's
// signals, once per action: one click or one selection-moving key in a list
// (Tab into a list runs nothing), a typed or pasted change of the input or
// one made by assistive technology, a radio button that becomes checked, a
// chosen menu item, a drop-down about to open. Return and keypad Enter run
// the hidden default button from every control. An error ends the whole event
// and is shown once; it never crosses Qt's event loop or a Qt signal.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcutEvent>
#include <QShowEvent>
#include <QSignalBlocker>

#include "window/ConvertForm.h"
#include "window/MessageBox.h"

namespace quorvan {

void TConvertForm::RunUserEvent(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ShowErrorBox(this, e.what());
    }
}

void TConvertForm::SetEditText(QLineEdit* edit, const QString& text) {
    if (edit->text() == text) return;
    {
        // The box's own change signals are the user's; the program's change
        // runs the handler below instead, and the typing limit does not cut
        // what the program puts in.
        QSignalBlocker quiet(edit);
        auto* limit = qobject_cast<TypingLimit*>(const_cast<QValidator*>(edit->validator()));
        if (limit) limit->BeginProgramText();
        edit->setText(text);
        if (limit) limit->EndProgramText(text.size());
        // A text put in by the program shows from its start, caret there too.
        edit->setCursorPosition(0);
    }
    if (edit == edtNumberFrom) {
        edtNumberFromChange(edit);
    } else if (edit == edtNumberTo) {
        edtNumberToChange(edit);
    }
}

void TConvertForm::CheckRadio(QRadioButton* button) {
    if (button->isChecked()) return;
    {
        QSignalBlocker quiet(button);
        button->setChecked(true);  // the others of the group uncheck themselves
    }
    UpdateRadioTabStops();
    if (button == radAuto) {
        radAutoClick(button);
    } else if (button == radExponent) {
        radExponentClick(button);
    } else if (button == radFixed) {
        radFixedClick(button);
    } else if (button == radNumber) {
        radNumberClick(button);
    }
}

// Of the four format buttons only the checked one is a tab stop; the arrow
// keys move between them.
void TConvertForm::UpdateRadioTabStops() {
    for (QRadioButton* button : {radAuto, radExponent, radFixed, radNumber})
        button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

QColor TConvertForm::FontColor(const QLineEdit* edit) { return edit->palette().color(QPalette::Active, QPalette::Text); }

void TConvertForm::SetFontColor(QLineEdit* edit, const QColor& color) {
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Active, QPalette::Text, color);
    palette.setColor(QPalette::Inactive, QPalette::Text, color);
    edit->setPalette(palette);
}

int TConvertForm::MaxLength(const QLineEdit* edit) {
    const auto* limit = qobject_cast<const TypingLimit*>(edit->validator());
    return limit ? limit->MaxLength() : -1;
}

void TConvertForm::SetMaxLength(QLineEdit* edit, int length) {
    const QValidator* before = edit->validator();
    edit->setValidator(new TypingLimit(length, edit));
    delete before;
}

void TConvertForm::ConnectEvents() {
    auto onUser = [this](auto handler, QObject* sender) {
        return [this, handler, sender]() { RunUserEvent([this, handler, sender] { (this->*handler)(sender); }); };
    };

    connect(lboDimensions, &ListBox::userClick, this, onUser(&TConvertForm::lboDimensionsClick, lboDimensions));
    connect(lboDimensions, &ListBox::userDoubleClick, this,
            onUser(&TConvertForm::lboDimensionsDblClick, lboDimensions));
    connect(lboUnitsFrom, &ListBox::userClick, this, onUser(&TConvertForm::lboUnitsFromClick, lboUnitsFrom));
    connect(lboUnitsTo, &ListBox::userClick, this, onUser(&TConvertForm::lboUnitsToClick, lboUnitsTo));
    connect(lboDecDigits, &ListBox::userClick, this, onUser(&TConvertForm::lboDecDigitsClick, lboDecDigits));
    connect(lboTotDigits, &ListBox::userClick, this, onUser(&TConvertForm::lboTotDigitsClick, lboTotDigits));

    // Every change of the input's text that the program did not make itself:
    // typing and pasting, and also text that assistive technology sets
    // through the accessibility interface (dictation, braille), which Qt
    // puts in with setText and so never reports as edited.
    connect(edtNumberFrom, &QLineEdit::textChanged, this, onUser(&TConvertForm::edtNumberFromChange, edtNumberFrom));
    connect(edtNumberTo, &QLineEdit::textEdited, this, onUser(&TConvertForm::edtNumberToChange, edtNumberTo));

    connect(btnSwapUnits, &QPushButton::clicked, this, onUser(&TConvertForm::btnSwapUnitsClick, btnSwapUnits));
    connect(btnSwapResult, &QPushButton::clicked, this, onUser(&TConvertForm::btnSwapResultClick, btnSwapResult));
    connect(btnConvert, &QPushButton::clicked, this, onUser(&TConvertForm::btnConvertClick, btnConvert));

    // A radio button's handler runs when it becomes checked, not on a click
    // on the button already checked.
    auto onChecked = [this, onUser](QRadioButton* button, void (TConvertForm::*handler)(QObject*)) {
        auto run = onUser(handler, button);
        connect(button, &QRadioButton::toggled, this, [this, run](bool checked) {
            UpdateRadioTabStops();
            if (checked) run();
        });
    };
    onChecked(radAuto, &TConvertForm::radAutoClick);
    onChecked(radExponent, &TConvertForm::radExponentClick);
    onChecked(radFixed, &TConvertForm::radFixedClick);
    onChecked(radNumber, &TConvertForm::radNumberClick);
    for (QRadioButton* button : {radExponent, radFixed, radNumber, radAuto}) button->installEventFilter(this);

    // Menu items whose handlers set their own check marks: Qt has already
    // turned the mark over when it reports the choice, so it is put back first.
    auto onToggleItem = [this, onUser](QAction* action, void (TConvertForm::*handler)(QObject*)) {
        auto run = onUser(handler, action);
        connect(action, &QAction::triggered, this, [action, run] {
            {
                QSignalBlocker quiet(action);
                action->setChecked(!action->isChecked());
            }
            run();
        });
    };
    onToggleItem(mnuAutoCalc, &TConvertForm::mnuAutoCalcClick);
    onToggleItem(mnuAutoFocus, &TConvertForm::mnuAutoFocusClick);
    onToggleItem(mnuUnlock, &TConvertForm::mnuUnlockClick);

    auto onItem = [this, onUser](QAction* action, void (TConvertForm::*handler)(QObject*)) {
        connect(action, &QAction::triggered, this, onUser(handler, action));
    };
    // A drop-down's own handler runs as it is about to open.
    connect(mnuCopy, &QMenu::aboutToShow, this, onUser(&TConvertForm::mnuCopyClick, mnuCopy));
    connect(mnuCustomise, &QMenu::aboutToShow, this, onUser(&TConvertForm::mnuCustomiseClick, mnuCustomise));
    onItem(mnuCopyRes1, &TConvertForm::mnuCopyRes1Click);
    onItem(mnuCopyRes2, &TConvertForm::mnuCopyRes2Click);
    onItem(mnuCopyRes3, &TConvertForm::mnuCopyRes3Click);
    onItem(mnuCopyRes4, &TConvertForm::mnuCopyRes4Click);
    onItem(mnuCopyRes5, &TConvertForm::mnuCopyRes5Click);
    onItem(mnuCopyRes6, &TConvertForm::mnuCopyRes6Click);
    for (QAction* item : copyItems_) item->installEventFilter(this);
    onItem(mnuSaveDefaults, &TConvertForm::mnuSaveDefaultsClick);
    onItem(mnuEditOptions, &TConvertForm::mnuEditOptionsClick);
    onItem(mnuEditDecimalslist, &TConvertForm::mnuEditDecimalslistClick);
    onItem(mnuEditTotDigList, &TConvertForm::mnuEditTotDigListClick);
    onItem(mnuEditDimList, &TConvertForm::mnuEditDimListClick);
    onItem(mnuEditUnitsList, &TConvertForm::mnuEditUnitsListClick);
    onItem(mnuExploreData, &TConvertForm::mnuExploreDataClick);
    onItem(mnuRestartProg, &TConvertForm::mnuRestartProgClick);
    onItem(mnuHelpAbout, &TConvertForm::mnuHelpAboutClick);
    onItem(mnuViewReadMe, &TConvertForm::mnuViewReadMeClick);
    onItem(mnuViewUnitInfo, &TConvertForm::mnuViewUnitInfoClick);
}

// A Copy shortcut works with the drop-down closed: it runs the Copy menu's own
// handler first, so the texts are built from the window as it is now, then the
// entry's handler; a disabled item stops the chain.
void TConvertForm::RunCopyShortcut(int entry) {
    if (!CopyEnabled()) return;
    QAction* item = copyItems_[static_cast<size_t>(entry)];
    RunUserEvent([this, entry, item] {
        mnuCopyClick(mnuCopy);
        if (!item->isEnabled()) return;
        void (TConvertForm::*handlers[])(QObject*) = {
            &TConvertForm::mnuCopyRes1Click, &TConvertForm::mnuCopyRes2Click, &TConvertForm::mnuCopyRes3Click,
            &TConvertForm::mnuCopyRes4Click, &TConvertForm::mnuCopyRes5Click, &TConvertForm::mnuCopyRes6Click};
        (this->*handlers[entry])(item);
    });
}

bool TConvertForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        // A format button's access key checks it at once and leaves the focus
        // where the handler puts it. Qt's own handling moves the focus to the
        // button and clicks only after an animation timer: keys typed in that
        // time would go to the button and be lost.
        for (QRadioButton* button : {radExponent, radFixed, radNumber, radAuto}) {
            if (watched == button && !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
                button->click();
                return true;
            }
        }
        for (int i = 0; i < 6; ++i) {
            if (watched == copyItems_[static_cast<size_t>(i)]) {
                RunCopyShortcut(i);
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// The application hands a change of the system's regional settings on to
// every window as a locale change.
void TConvertForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) ReadRegionalSettings();
    QMainWindow::changeEvent(event);
}

void TConvertForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (KeptFilesNotice.empty()) return;
    // Said over the window once it is on the screen, the one time.
    QMetaObject::invokeMethod(
        this,
        [this, notice = std::move(KeptFilesNotice)] { ShowInformationBox(this, notice); },
        Qt::QueuedConnection);
    KeptFilesNotice.clear();
}

void TConvertForm::keyPressEvent(QKeyEvent* event) {
    // The controls leave Return and Enter to their window, as in a dialog.
    const bool enterKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enterKey && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        RunUserEvent([this] { btnConvertClick(btnConvert); });
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TConvertForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize(this);
}

}  // namespace quorvan
