// The program's message boxes: modal, a title, one icon, one OK button, plain
// text. Everything that shows a box goes through ShowMessageBox, so tests can
// put a recorder in place of the real box and nothing blocks.
#pragma once

#include <QString>
#include <functional>
#include <string_view>

class QWidget;

namespace quorvan {

enum class MessageIcon { Error, Warning, Information };

struct MessageRequest {
    QWidget* parent = nullptr;
    MessageIcon icon = MessageIcon::Information;
    QString title;
    QString text;
};

using MessageBoxFunction = std::function<void(const MessageRequest&)>;

// Shows the box (or hands it to the function put in place by SetMessageBoxFunction).
void ShowMessageBox(QWidget* parent, MessageIcon icon, const QString& title, const QString& text);

// Replaces the box; an empty function restores the real one. Returns the one before.
MessageBoxFunction SetMessageBoxFunction(MessageBoxFunction function);

// The application title, also the title of every error box.
inline constexpr const char* kApplicationTitle = "Quorvan";

// The error box's text: the message followed by a full stop, unless the last
// byte (taken unsigned) is "." or lower. The message is bytes in the system's
// code page.
QString ErrorBoxText(std::string_view message);

// The error box: title "Quorvan", the error icon, ErrorBoxText(message).
void ShowErrorBox(QWidget* parent, std::string_view message);

// An information box titled "Quorvan" for a notice the program gives in
// lower case without a full stop (as the CLI prints it after its name): its
// first letter upper-cased, a full stop added as in an error box.
void ShowInformationBox(QWidget* parent, std::string_view sentence);

// Lines joined with the platform's line break, for texts of several lines.
QString JoinMessageLines(const QStringList& lines);

}  // namespace quorvan
