// Program entry: the application title, the one window, the event loop.
#include <QApplication>

#include "window/ConvertForm.h"
#include "window/MessageBox.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(quorvan::kApplicationTitle));
    QApplication::setApplicationDisplayName(QString::fromLatin1(quorvan::kApplicationTitle));
    // The window runs its start-up as it is made; a start-up error is shown
    // there, before the window appears.
    quorvan::TConvertForm ConvertForm;
    ConvertForm.show();
    return QApplication::exec();
}
