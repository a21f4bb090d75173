/*
 * Splits separator settings and texts into characters by encoding, so that a separator of several
 * bytes stays whole. From keeps the first character of each setting beside the encoding it was cut
 * with. Both switches leave only UTF-8 to the code after them.
 */
#include "text/Separators.h"

namespace quorvan {

size_t TextEncoding::CharacterCount(std::string_view s) const {
    switch (kind) {
        case Kind::SingleByte:
            return s.size();
        case Kind::DoubleByte: {
            size_t n = 0;
            // The walk must start at the front: a second byte can have a value that is also in
            // leadBytes, and only its position tells them apart.
            for (size_t i = 0; i < s.size(); ++n)
                i += leadBytes[static_cast<unsigned char>(s[i])] && i + 1 < s.size() ? 2 : 1;
            return n;
        }
        case Kind::Utf8:
            break;
    }
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string TextEncoding::FirstCharacter(std::string_view s) const {
    if (s.empty()) return {};
    const auto lead = static_cast<unsigned char>(s[0]);
    switch (kind) {
        case Kind::SingleByte:
            return std::string(s.substr(0, 1));
        case Kind::DoubleByte:
            return std::string(s.substr(0, leadBytes[lead] ? 2 : 1));
        case Kind::Utf8:
            break;
    }
    size_t len = 1;
    if (lead >= 0xF0 && lead <= 0xF4) len = 4;
    else if (lead >= 0xE0) len = 3;
    else if (lead >= 0xC2 && lead <= 0xDF) len = 2;
    // A cut-off sequence gives its first byte alone: E2 80 sets len to 3 but has two bytes, so E2
    // is returned.
    if (len > s.size()) return std::string(s.substr(0, 1));
    for (size_t i = 1; i < len; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return std::string(s.substr(0, 1));
    return std::string(s.substr(0, len));
}

Separators Separators::From(std::string_view decimalSetting, std::string_view thousandsSetting,
                            const TextEncoding& encoding) {
    Separators seps;
    seps.encoding = encoding;
    if (auto d = encoding.FirstCharacter(decimalSetting); !d.empty()) seps.decimal = d;
    if (auto t = encoding.FirstCharacter(thousandsSetting); !t.empty()) seps.thousands = t;
    return seps;
}

}  // namespace quorvan
