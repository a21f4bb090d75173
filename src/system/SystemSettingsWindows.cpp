// The regional separators and the system encoding from the Windows API. The
// results are the ones Qt gives on Windows (QLocale::system() reads the same
// locale values, and its local 8-bit conversion is the ANSI code page), so a
// build without Qt reads and writes numbers exactly as the window does.
#include "system/SystemSettings.h"

#include <windows.h>

#include <string>

namespace quorvan {

namespace {

// A value of the user's locale in the ANSI code page, converted as Qt's
// toLocal8Bit converts: a character the page lacks becomes its default
// character. Empty when the system has no value.
std::string UserLocaleText(LCTYPE type) {
    wchar_t wide[16];  // the system allows at most 4 characters for a separator
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, wide, static_cast<int>(std::size(wide)));
    if (length <= 1) return {};
    const int chars = length - 1;  // without the terminating zero
    const int bytes = WideCharToMultiByte(CP_ACP, 0, wide, chars, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return {};
    std::string text(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, chars, text.data(), bytes, nullptr, nullptr);
    return text;
}

}  // namespace

TextEncoding SystemTextEncoding() {
    const UINT page = GetACP();
    if (page == CP_UTF8) return TextEncoding::Utf8();
    CPINFOEXA info{};
    if (!GetCPInfoExA(page, 0, &info) || info.MaxCharSize < 2) return TextEncoding::SingleByte();
    // The lead bytes come as inclusive ranges, pairs of bytes ended by a zero pair.
    std::bitset<256> lead;
    for (size_t i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2)
        for (unsigned b = info.LeadByte[i]; b <= info.LeadByte[i + 1]; ++b) lead[b] = true;
    return TextEncoding::DoubleByte(lead);
}

Separators SystemSeparators() {
    return Separators::From(UserLocaleText(LOCALE_SDECIMAL), UserLocaleText(LOCALE_STHOUSAND), SystemTextEncoding());
}

}  // namespace quorvan
