#include "text/SystemSeparators.h"

#include <QLocale>
#include <QString>

namespace quorvan {

Separators SystemSeparators() {
    const QLocale locale = QLocale::system();
    // toLocal8Bit: the data files and the input are in the system code page.
    return Separators::From(locale.decimalPoint().toLocal8Bit().toStdString(),
                            locale.groupSeparator().toLocal8Bit().toStdString());
}

}  // namespace quorvan
