#include "window/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "number/Error.h"
#include "system/SystemText.h"

namespace quorvan {

namespace {

ClipboardWriter& Replacement() {
    static ClipboardWriter writer;
    return writer;
}

// Qt reports no failure from setText: where the system refuses the clipboard
// (another program holds it open), it keeps the text it had, so reading it back
// tells whether ours arrived.
bool WriteSystemClipboard(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return false;
    clipboard->setText(text, QClipboard::Clipboard);
    return clipboard->text(QClipboard::Clipboard) == text;
}

}  // namespace

void PutClipboardText(const Text& bytes) {
    const QString text = SystemTextToQString(bytes);
    const bool written = Replacement() ? Replacement()(text) : WriteSystemClipboard(text);
    if (!written) throw Error("Cannot open clipboard");
}

ClipboardWriter SetClipboardWriter(ClipboardWriter writer) {
    ClipboardWriter before = std::move(Replacement());
    Replacement() = std::move(writer);
    return before;
}

}  // namespace quorvan
