/*
 * Turns each call into a request and gives it either to a replacement function or to a real Qt
 * box. The error and information helpers only shape the text and then go through ShowMessageBox,
 * so one replacement catches them too. That replacement is one value for the whole process, kept
 * without a lock, so setting it and showing boxes belong on one thread.
 */
#include "window/MessageBox.h"

#include <QMessageBox>
#include <QStringList>

#include "system/SystemText.h"

namespace quorvan {

namespace {

MessageBoxFunction& Replacement() {
    // Built empty on first use; an empty function tests false, which selects the real box.
    static MessageBoxFunction function;
    return function;
}

void ShowRealBox(const MessageRequest& request) {
    QMessageBox box(request.parent);
    box.setWindowTitle(request.title);
    box.setTextFormat(Qt::PlainText);  // messages hold paths and unit names, never markup
    box.setText(request.text);
    switch (request.icon) {
    case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);  // the program takes no input while it is open
    box.exec();
}

}  // namespace

void ShowMessageBox(QWidget* parent, MessageIcon icon, const QString& title, const QString& text) {
    const MessageRequest request{parent, icon, title, text};
    if (Replacement()) {
        Replacement()(request);
    } else {
        ShowRealBox(request);
    }
}

MessageBoxFunction SetMessageBoxFunction(MessageBoxFunction function) {
    MessageBoxFunction before = std::move(Replacement());
    Replacement() = std::move(function);
    return before;
}

QString ErrorBoxText(std::string_view message) {
    Text text(message);
    // "Disk full" becomes "Disk full." and "Retry?" becomes "Retry?.", while "done!" and "(none)"
    // stay, as "!" and ")" sort below ".". Without the casts a byte from 0x80 up could count as
    // negative and get no stop.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) text += '.';
    return SystemTextToQString(text);
}

void ShowErrorBox(QWidget* parent, std::string_view message) {
    ShowMessageBox(parent, MessageIcon::Error, QString::fromLatin1(kApplicationTitle), ErrorBoxText(message));
}

void ShowInformationBox(QWidget* parent, std::string_view sentence) {
    Text text(sentence);
    // Only ASCII a to z changes, whatever the locale: "no file" ends up as "No file.".
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    ShowMessageBox(parent, MessageIcon::Information, QString::fromLatin1(kApplicationTitle), ErrorBoxText(text));
}

QString JoinMessageLines(const QStringList& lines) {
#ifdef _WIN32
    return lines.join(QStringLiteral("\r\n"));
#else
    return lines.join(QLatin1Char('\n'));
#endif
}

}  // namespace quorvan
