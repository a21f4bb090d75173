#include "system/SystemText.h"

#include <QLocale>
#include <QString>

namespace quorvan {

// On Windows the separators and the encoding come from the Windows API
// (SystemSettingsWindows.cpp), with the same results as Qt's.
#ifndef _WIN32

TextEncoding SystemTextEncoding() {
    // Qt 6 converts local 8-bit text as UTF-8 on every other system, whatever
    // the locale's codeset (under de_DE.ISO-8859-1 too), so the separators'
    // bytes and the window's texts are UTF-8.
    return TextEncoding::Utf8();
}

Separators SystemSeparators() {
    const QLocale locale = QLocale::system();
    return Separators::From(QStringToSystemText(locale.decimalPoint()), QStringToSystemText(locale.groupSeparator()),
                            SystemTextEncoding());
}

#endif

// Qt's local 8-bit conversion is the system's code page on Windows and UTF-8
// elsewhere, which is what the system's texts are in.
QString SystemTextToQString(std::string_view bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

Text QStringToSystemText(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    return Text(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace quorvan
