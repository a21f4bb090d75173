// The separators follow the user's regional settings. Run by CTest once under
// a German and once under the C locale (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>

#include "text/NumberText.h"
#include "text/SystemSeparators.h"

using namespace quorvan;

TEST(SystemSeparators, FollowTheLocaleAndKeepTheCoreIndependentOfTheCLocale) {
    int argc = 1;
    char name[] = "locale_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);  // switches the C library to the user's locale
    const char* expected = std::getenv("QUORVAN_EXPECT_DECIMAL");
    ASSERT_NE(expected, nullptr);
    const Separators seps = SystemSeparators();
    EXPECT_EQ(seps.decimal, expected);
    EXPECT_EQ(seps.thousands, std::getenv("QUORVAN_EXPECT_THOUSANDS"));
    // Our own conversion reads "." only through the separators we hand it.
    EXPECT_EQ(TextToNumber("1.5", Separators::From(".", ",")), 1.5L);
    EXPECT_EQ(TextToNumber("1" + seps.decimal + "5", seps), 1.5L);
}
