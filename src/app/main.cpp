// Program entry: the application title, the one window, the event loop.
#include <QApplication>
#include <QIcon>

#include "window/ConvertForm.h"
#include "window/MessageBox.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(quorvan::kApplicationTitle));
    QApplication::setApplicationDisplayName(QString::fromLatin1(quorvan::kApplicationTitle));
    // PNG renderings rather than the SVG: Qt's SVG plugin may be missing.
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/example.quorvan.Quorvan-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.quorvan.Quorvan"));
    // The window runs its start-up as it is made; a start-up error is shown
    // there, before the window appears.
    quorvan::TConvertForm ConvertForm;
    ConvertForm.show();
    return QApplication::exec();
}
