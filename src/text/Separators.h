// The user's regional separators and the system encoding their bytes are in.
// One character each, which may take several bytes: in UTF-8 (U+202F is the
// thousands separator of some locales) or in a double-byte code page. The
// core never reads the locale itself: the window (or the CLI) fills this
// object and hands it to every routine that reads or writes numbers.
#pragma once

#include <bitset>
#include <string>
#include <string_view>

namespace quorvan {

// How the system's 8-bit text encodes characters, enough to count them and
// to take the first one. Texts and separators are bytes in this encoding.
struct TextEncoding {
    enum class Kind {
        Utf8,        // a lead byte and its continuation bytes form one character
        SingleByte,  // every byte is a character (a Windows single-byte code page)
        DoubleByte,  // a lead byte and the byte after it form one character
    };
    Kind kind = Kind::Utf8;
    std::bitset<256> leadBytes;  // DoubleByte only: the bytes that open a two-byte character

    static TextEncoding Utf8() { return {}; }
    static TextEncoding SingleByte() { return {Kind::SingleByte, {}}; }
    static TextEncoding DoubleByte(const std::bitset<256>& leadBytes) { return {Kind::DoubleByte, leadBytes}; }

    // The number of characters in s as the system decodes it. In UTF-8 every
    // byte that is no continuation byte counts.
    size_t CharacterCount(std::string_view s) const;
    // The first character of s: in UTF-8 a whole valid sequence, otherwise its
    // first byte; in a double-byte page a lead byte with the byte after it.
    std::string FirstCharacter(std::string_view s) const;
};

struct Separators {
    std::string decimal = ".";
    std::string thousands = ",";
    TextEncoding encoding;

    // Builds the object from the locale's settings, falling back to "." and ","
    // where a setting is empty. Only the first character counts.
    static Separators From(std::string_view decimalSetting, std::string_view thousandsSetting,
                           const TextEncoding& encoding = TextEncoding::Utf8());
};

// The first character of s in the given encoding (UTF-8 unless told).
inline std::string FirstCharacter(std::string_view s, const TextEncoding& encoding = TextEncoding::Utf8()) {
    return encoding.FirstCharacter(s);
}

}  // namespace quorvan
