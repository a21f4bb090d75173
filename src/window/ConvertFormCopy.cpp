// The Copy menu: six layouts of the last conversion, built from the window at
// the moment the menu is used. Each entry's caption shows the text it copies.
// The shortcuts reach the entries with the drop-down closed; the event adapter
// runs mnuCopyClick first for them (RunCopyShortcut), so a copy never takes a
// text left over from an earlier result.
#include <QAction>
#include <QLineEdit>
#include <QMenu>

#include "window/Clipboard.h"
#include "window/ConvertForm.h"

namespace quorvan {

namespace {

// A menu caption shows "&" as an access-key mark; "&&" shows one "&".
QString MenuCaptionText(const Text& bytes) {
    QString text = ShownLine(bytes);
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return text;
}

Text WithNote(const Text& text, const Text& note) { return note.empty() ? text : text + " " + note; }

}  // namespace

void TConvertForm::mnuCopyClick(QObject*) {
    Trace("mnuCopyClick");
    // Labels and list items keep the data file's bytes; the edit boxes hold
    // what the program put in or the user typed.
    const Text input = Trim(QStringToSystemText(edtNumberFrom->text()));
    const Text result = QStringToSystemText(edtNumberTo->text());
    const Text fromUnit = lblFrom->CaptionBytes();
    const Text toUnit = lblTo->CaptionBytes();
    const Text note = ResultNote;

    const Text sentence = input + " " + fromUnit + " = " + result + " " + toUnit;
    const Text labelled = fromUnit + ": " + input + " => " + toUnit + ": " + result;

    CopyTexts->clear();
    CopyTexts->push_back(result);
    CopyTexts->push_back(WithNote(result, note));
    CopyTexts->push_back(sentence);
    CopyTexts->push_back(WithNote(sentence, note));
    CopyTexts->push_back(labelled);
    CopyTexts->push_back(WithNote(labelled, note));

    for (size_t i = 0; i < copyItems_.size(); ++i) {
        copyItems_[i]->setText(QStringLiteral("&%1:  ").arg(i + 1) + MenuCaptionText((*CopyTexts)[i]));
    }
}

namespace {

void CopyEntry(const Lines& texts, int entry) {
    // The menu and the shortcuts both build the texts first; an entry reached
    // any other way finds nothing to copy and leaves the clipboard alone.
    const auto index = static_cast<size_t>(entry - 1);
    if (index >= texts.size()) return;
    PutClipboardText(texts[index]);
}

}  // namespace

void TConvertForm::mnuCopyRes1Click(QObject*) {
    Trace("mnuCopyRes1Click");
    CopyEntry(*CopyTexts, 1);
}

void TConvertForm::mnuCopyRes2Click(QObject*) {
    Trace("mnuCopyRes2Click");
    CopyEntry(*CopyTexts, 2);
}

void TConvertForm::mnuCopyRes3Click(QObject*) {
    Trace("mnuCopyRes3Click");
    CopyEntry(*CopyTexts, 3);
}

void TConvertForm::mnuCopyRes4Click(QObject*) {
    Trace("mnuCopyRes4Click");
    CopyEntry(*CopyTexts, 4);
}

void TConvertForm::mnuCopyRes5Click(QObject*) {
    Trace("mnuCopyRes5Click");
    CopyEntry(*CopyTexts, 5);
}

void TConvertForm::mnuCopyRes6Click(QObject*) {
    Trace("mnuCopyRes6Click");
    CopyEntry(*CopyTexts, 6);
}

}  // namespace quorvan
