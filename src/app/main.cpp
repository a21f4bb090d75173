// Program entry: the application title, the one window, the event loop.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName("Quorvan");
    QLabel placeholder("Quorvan");
    placeholder.setWindowTitle("Quorvan");
    placeholder.resize(614, 175);
    placeholder.show();
    return QApplication::exec();
}
