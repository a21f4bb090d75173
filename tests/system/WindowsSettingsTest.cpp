// The regional separators and the system encoding as the Windows API reports
// them, for the locale this run was started under (Wine takes it from
// LC_ALL): the bytes are the ones Qt's QLocale::system() and toLocal8Bit give
// on Windows, in the process's code page (UTF-8 with our programs' manifest,
// else the locale's ANSI code page).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "system/SystemSettings.h"

namespace quorvan {
namespace {

struct Expected {
    std::string lcAll;
    std::string decimal, thousands;
    TextEncoding::Kind kind;
    std::vector<std::pair<int, int>> leadRanges;  // inclusive, double-byte pages only
};

#ifdef QUORVAN_SYSTEM_CODE_PAGE
const std::vector<Expected> kLocales = {
    {"C.UTF-8", ".", ",", TextEncoding::Kind::SingleByte, {}},
    {"de_DE.UTF-8", ",", ".", TextEncoding::Kind::SingleByte, {}},
    // The no-break space is one byte of code page 1252.
    {"fr_FR.UTF-8", ",", "\xA0", TextEncoding::Kind::SingleByte, {}},
    // Code page 932 (Shift JIS).
    {"ja_JP.UTF-8", ".", ",", TextEncoding::Kind::DoubleByte, {{0x81, 0x9F}, {0xE0, 0xFC}}},
};
#else
// Our programs' manifest makes UTF-8 their code page in every locale.
const std::vector<Expected> kLocales = {
    {"C.UTF-8", ".", ",", TextEncoding::Kind::Utf8, {}},
    {"de_DE.UTF-8", ",", ".", TextEncoding::Kind::Utf8, {}},
    {"fr_FR.UTF-8", ",", "\xC2\xA0", TextEncoding::Kind::Utf8, {}},
    {"ja_JP.UTF-8", ".", ",", TextEncoding::Kind::Utf8, {}},
};
#endif

const Expected* ExpectedForThisRun() {
    const char* lcAll = std::getenv("LC_ALL");
    for (const Expected& e : kLocales)
        if (lcAll && e.lcAll == lcAll) return &e;
    return nullptr;
}

TEST(WindowsSettings, SeparatorsAndEncodingOfTheUsersLocale) {
    const Expected* e = ExpectedForThisRun();
    ASSERT_NE(e, nullptr) << "no expectations for LC_ALL=" << (std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "");
    const Separators seps = SystemSeparators();
    EXPECT_EQ(seps.decimal, e->decimal);
    EXPECT_EQ(seps.thousands, e->thousands);
    EXPECT_EQ(seps.encoding.kind, e->kind);
    EXPECT_EQ(SystemTextEncoding().kind, e->kind);
    for (int b = 0; b < 256; ++b) {
        bool lead = false;
        for (const auto& [first, last] : e->leadRanges) lead = lead || (b >= first && b <= last);
        EXPECT_EQ(seps.encoding.leadBytes[b], lead) << "byte " << b;
    }
    if (e->kind == TextEncoding::Kind::DoubleByte) {
        // A lead byte takes the byte after it along, even an ASCII one.
        EXPECT_EQ(seps.encoding.CharacterCount("\x82\xA0" "a\x9F" "b"), 3u);
        EXPECT_EQ(seps.encoding.FirstCharacter("\xE0\x40x"), "\xE0\x40");
    }
}

}  // namespace
}  // namespace quorvan
