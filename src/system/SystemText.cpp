#include "system/SystemText.h"

#include <QLocale>
#include <QString>

#ifdef _WIN32
#include <windows.h>
#endif

namespace quorvan {

TextEncoding SystemTextEncoding() {
#ifdef _WIN32
    // Qt's local 8-bit conversion uses the ANSI code page.
    const UINT page = GetACP();
    if (page == CP_UTF8) return TextEncoding::Utf8();
    CPINFO info{};
    if (!GetCPInfo(page, &info) || info.MaxCharSize < 2) return TextEncoding::SingleByte();
    std::bitset<256> lead;
    for (int b = 0x80; b < 0x100; ++b) lead[b] = IsDBCSLeadByteEx(page, static_cast<BYTE>(b)) != 0;
    return TextEncoding::DoubleByte(lead);
#else
    // Qt 6 converts local 8-bit text as UTF-8 on every other system, whatever
    // the locale's codeset (under de_DE.ISO-8859-1 too), so the separators'
    // bytes and the window's texts are UTF-8.
    return TextEncoding::Utf8();
#endif
}

Separators SystemSeparators() {
    const QLocale locale = QLocale::system();
    return Separators::From(QStringToSystemText(locale.decimalPoint()), QStringToSystemText(locale.groupSeparator()),
                            SystemTextEncoding());
}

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
