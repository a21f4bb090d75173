#include "text/Separators.h"

namespace quorvan {

std::string FirstCharacter(std::string_view s) {
    if (s.empty()) return {};
    const auto lead = static_cast<unsigned char>(s[0]);
    size_t len = 1;
    if (lead >= 0xF0 && lead <= 0xF4) len = 4;
    else if (lead >= 0xE0) len = 3;
    else if (lead >= 0xC2 && lead <= 0xDF) len = 2;
    if (len > s.size()) return std::string(s.substr(0, 1));
    for (size_t i = 1; i < len; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return std::string(s.substr(0, 1));
    return std::string(s.substr(0, len));
}

Separators Separators::From(std::string_view decimalSetting, std::string_view thousandsSetting) {
    Separators seps;
    if (auto d = FirstCharacter(decimalSetting); !d.empty()) seps.decimal = d;
    if (auto t = FirstCharacter(thousandsSetting); !t.empty()) seps.thousands = t;
    return seps;
}

}  // namespace quorvan
