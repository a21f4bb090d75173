#include "text/SystemSeparators.h"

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
    // toLocal8Bit: the data files and the input are in the system code page.
    return Separators::From(locale.decimalPoint().toLocal8Bit().toStdString(),
                            locale.groupSeparator().toLocal8Bit().toStdString(), SystemTextEncoding());
}

}  // namespace quorvan
