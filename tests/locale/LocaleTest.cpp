// The separators follow the user's regional settings. Run by CTest under a
// German, the C and a French Latin-1 locale (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>
#include <clocale>
#include <cstdlib>

#include "text/NumberText.h"
#include "system/SystemText.h"

using namespace quorvan;

namespace {

// The expected separator from the environment: a plain text, or "U+XXXX" for
// that character in UTF-8.
std::string Expected(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value) return {};
    const std::string text = value;
    if (text.rfind("U+", 0) != 0) return text;
    return QString(QChar(static_cast<char16_t>(std::stoul(text.substr(2), nullptr, 16)))).toUtf8().toStdString();
}

}  // namespace

TEST(SystemSeparators, FollowTheLocaleAndKeepTheCoreIndependentOfTheCLocale) {
    int argc = 1;
    char name[] = "locale_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);  // switches the C library to the user's locale
    const std::string expected = Expected("QUORVAN_EXPECT_DECIMAL");
    ASSERT_FALSE(expected.empty());
    // Otherwise the C library never left the C locale and the "1.5" below proves nothing.
    ASSERT_STREQ(std::localeconv()->decimal_point, expected.c_str())
        << "the C library is not in the locale " << std::getenv("LC_ALL") << " (built into LOCPATH at configure time)";
    const Separators seps = SystemSeparators();
    EXPECT_EQ(seps.decimal, expected);
    EXPECT_EQ(seps.thousands, Expected("QUORVAN_EXPECT_THOUSANDS"));
    // Our own conversion reads "." only through the separators we hand it.
    EXPECT_EQ(TextToNumber("1.5", Separators::From(".", ",")), 1.5L);
    EXPECT_EQ(TextToNumber("1" + seps.decimal + "5", seps), 1.5L);
}

TEST(SystemSeparators, TheirEncodingIsTheOneOfTheSystemsEightBitText) {
    int argc = 1;
    char name[] = "locale_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    const Separators seps = SystemSeparators();
    EXPECT_EQ(seps.encoding.kind, SystemTextEncoding().kind);
    EXPECT_EQ(seps.encoding.CharacterCount(seps.decimal), 1u);
    EXPECT_EQ(seps.encoding.CharacterCount(seps.thousands), 1u);
    // The texts the window reads from its boxes are written the same way.
    const std::string bytes = QStringLiteral("1\u00a0234\u202f5\u00e9").toLocal8Bit().toStdString();
    EXPECT_EQ(seps.encoding.CharacterCount(bytes), 8u);
    EXPECT_EQ(FirstCharacter(bytes.substr(1), seps.encoding), QStringLiteral("\u00a0").toLocal8Bit().toStdString());
}
