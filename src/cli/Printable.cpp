/*
 * Text is walked one UTF-8 sequence at a time: Utf8Length judges the bytes at the current
 * position, and AppendPrintable copies the sequence whole or writes its bytes as escapes. The
 * other two functions supply a new string, PrintableLines passing line feeds around the escaping.
 * A backslash is copied unchanged, so a second pass leaves earlier escapes alone.
 */
#include "cli/Printable.h"

namespace quorvan::cli {

namespace {

// The length of the valid UTF-8 sequence at the start of s, or 0.
size_t Utf8Length(std::string_view s) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    // Needs a non-empty s; the caller's loop condition ensures it.
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong form
        if (lead == 0xED) high = 0x9F;  // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    // The size test comes first, so that a sequence cut off at the end is not read past it.
    if (s.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    return length;
}

void AppendEscaped(std::string& out, unsigned char c) {
    constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
}

}  // namespace

void AppendPrintable(std::string& out, std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t length = Utf8Length(text.substr(i));
        const bool control = c < 0x20 || c == 0x7F;
        // U+009B is the valid pair C2 9B, escaped as \xC2\x9B; µ, C2 B5, is copied.
        const bool c1 = c == 0xC2 && length == 2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        // Only one byte is skipped after a bad sequence, so E2 82 41 becomes \xE2\x82A and the
        // letter survives.
        if (length == 0 || control) {
            AppendEscaped(out, c);
            ++i;
        } else if (c1) {
            AppendEscaped(out, c);
            AppendEscaped(out, static_cast<unsigned char>(text[i + 1]));
            i += 2;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
}

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendPrintable(out, text);
    return out;
}

std::string PrintableLines(std::string_view message) {
    std::string out;
    for (size_t start = 0;;) {
        const size_t lf = message.find('\n', start);
        AppendPrintable(out, message.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start));
        // After a final line feed the last piece is empty, so "a\n" comes back as "a\n".
        if (lf == std::string_view::npos) return out;
        out += '\n';
        start = lf + 1;
    }
}

}  // namespace quorvan::cli
