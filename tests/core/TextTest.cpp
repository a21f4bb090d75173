#include <gtest/gtest.h>
#include "text/Text.h"
TEST(Text, Placeholder) { EXPECT_EQ(quorvan::Trim("  a "), "a"); }
