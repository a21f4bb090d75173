// Trimming, comments, fields and quotes of the data-file lines.
#include <gtest/gtest.h>

#include "text/Text.h"

using namespace quorvan;

// The ends lose blanks and control bytes, while blanks between letters stay. Bytes from 0x80 up
// must survive, so a test such as c <= ' ' on a signed char would fail here: 0xa0 is negative
// there.
TEST(Trim, RemovesControlsAndBlanksButKeepsHighBytes) {
    EXPECT_EQ(Trim(" \t\r\n\x01 a b \x1f"), "a b");
    EXPECT_EQ(Trim("\xa0x\xa0"), "\xa0x\xa0");          // Latin-1 non-breaking space
    EXPECT_EQ(Trim("\xc2\xa0x\xc2\xa0"), "\xc2\xa0x\xc2\xa0");  // UTF-8 one
    EXPECT_EQ(Trim("   "), "");
    // TrimmedView has to agree with Trim on the same inputs, including an all-blank and an empty
    // one.
    for (const char* s : {" \t\r\n\x01 a b \x1f", "\xa0x\xa0", "   ", "", "x"}) EXPECT_EQ(TrimmedView(s), Trim(s)) << s;
}

TEST(UpperAscii, ChangesOnlyAsciiLetters) {
    // The brace follows 'z' directly in ASCII, so it catches an upper range limit that is one too
    // high.
    EXPECT_EQ(UpperAscii("autoCalc \xe9\xe0 z{"), "AUTOCALC \xe9\xe0 Z{");
    // Only the first argument is folded. The second must be in upper case already, which is why
    // the same word in swapped roles fails in the last check.
    EXPECT_TRUE(EqualsUpperAscii("autoCalc \xe9 z{", "AUTOCALC \xe9 Z{"));
    EXPECT_TRUE(EqualsUpperAscii("", ""));
    EXPECT_FALSE(EqualsUpperAscii("autocalc", "AUTOCALC "));
    EXPECT_FALSE(EqualsUpperAscii("\xe9", "\xc9"));  // a Latin-1 letter keeps its case
    EXPECT_FALSE(EqualsUpperAscii("AUTOCALC", "autocalc"));
}

struct StripCase {
    const char* line;
    const char* stripped;
};
class StripCommentTest : public testing::TestWithParam<StripCase> {};
// The cut comes at the first semicolon and the trimming after it: "x \t; y" is cut to "x \t" and
// only then becomes "x".
TEST_P(StripCommentTest, Strips) { EXPECT_EQ(StripComment(GetParam().line), GetParam().stripped); }
INSTANTIATE_TEST_SUITE_P(Lines, StripCommentTest,
                         testing::Values(StripCase{"  Length, len.txt ; base unit metre  ", "Length, len.txt"},
                                         StripCase{"; only a comment", ""}, StripCase{"a;b;c", "a"},
                                         StripCase{"  x  ", "x"}, StripCase{"x \t; y", "x"}, StripCase{"", ""}));

TEST(CleanLines, DropsEmptyAndCommentLinesKeepingOrder) {
    // The last line shows that kept lines are stored stripped, not merely filtered.
    Lines lines{"x", "", "  ; c", " y ; z"};
    CleanLines(lines);
    EXPECT_EQ(lines, (Lines{"x", "y"}));
}

TEST(CleanLines, ManyCommentLinesInARowAllGo) {
    Lines lines;
    // Each key is followed by two comment lines, so a loop that steps on after erasing one would
    // miss its neighbour. Multiples of 3 from 0 to 999 give 334 keys, with one at either end.
    for (int i = 0; i < 1000; ++i) lines.push_back(i % 3 == 0 ? "k" + std::to_string(i) : "; c");
    CleanLines(lines);
    ASSERT_EQ(lines.size(), 334u);
    EXPECT_EQ(lines.front(), "k0");
    EXPECT_EQ(lines.back(), "k999");
}

struct FieldCase {
    const char* name;
    std::string line;
    char sep;
    // Fields count from 1 and the range includes both ends. A first below 1 acts as 1, and a first
    // above last gives an empty result.
    int first, last;
    std::string expected;
};
class ExtractFieldTest : public testing::TestWithParam<FieldCase> {};
TEST_P(ExtractFieldTest, Extracts) {
    const auto& c = GetParam();
    EXPECT_EQ(ExtractField(c.line, c.sep, c.first, c.last), c.expected);
    // FieldView takes one field number, so it is compared only for single fields from 1 up, and
    // not for the blank separator, which follows rules of its own.
    if (c.sep != ' ' && c.first == c.last && c.first >= 1) EXPECT_EQ(FieldView(c.line, c.sep, c.first), c.expected);
}
// A comma range keeps its inner separators, so fields 1 to 2 of "a,b," give "a,b". An absent field
// and an empty one both give "". With a blank as separator, a run of blanks and tabs counts as one
// break: "a\t b c" has "c" as its third field, and the break between "a" and "b" comes out as a
// single tab.
INSTANTIATE_TEST_SUITE_P(
    Lines, ExtractFieldTest,
    testing::Values(FieldCase{"first", "Metre, 1, 0, 1", ',', 1, 1, "Metre"},
                    FieldCase{"secondUntrimmed", "Metre, 1, 0, 1", ',', 2, 2, " 1"},
                    FieldCase{"emptyMiddle", "a,,c", ',', 2, 2, ""}, FieldCase{"third", "a,,c", ',', 3, 3, "c"},
                    FieldCase{"leadingSep", ",x", ',', 1, 1, ""}, FieldCase{"range", "a,b,", ',', 1, 2, "a,b"},
                    FieldCase{"emptyLast", "a,b,", ',', 3, 3, ""}, FieldCase{"beyond", "abc", ',', 2, 2, ""},
                    FieldCase{"equalsKey", "AutoCalc = Y", '=', 1, 1, "AutoCalc "},
                    FieldCase{"equalsValue", "AutoCalc = Y", '=', 2, 2, " Y"},
                    FieldCase{"secondEqualsDropped", "FileViewer = C:\\v.exe /a=1", '=', 2, 2, " C:\\v.exe /a"},
                    FieldCase{"spaceRange", "a\t b c", ' ', 1, 2, "a\tb"},
                    FieldCase{"spaceThird", "a\t b c", ' ', 3, 3, "c"},
                    FieldCase{"spaceLeading", "  a", ' ', 1, 1, ""}, FieldCase{"spaceLeading2", "  a", ' ', 2, 2, "a"},
                    FieldCase{"firstAboveLast", "a,b", ',', 2, 1, ""}, FieldCase{"firstBelowOne", "a,b", ',', 0, 1, "a"},
                    FieldCase{"noQuoting", "'a,b'", ',', 1, 1, "'a"},
                    FieldCase{"commentField", "Format = G ; A, S ; more", ';', 2, 2, " A, S "}),
    [](const auto& info) { return info.param.name; });

struct UnquoteCase {
    const char* name;
    std::string value;
    std::string expected;
};
class UnquotePathTest : public testing::TestWithParam<UnquoteCase> {};
// One quote of either kind goes from each end, without having to match, and then one trailing
// backslash. The order matters for "C:\Tools\" in quotes, where the backslash is last only once
// the quote is gone. A lone quote must not be removed twice.
TEST_P(UnquotePathTest, Unquotes) { EXPECT_EQ(UnquotePath(GetParam().value), GetParam().expected); }
INSTANTIATE_TEST_SUITE_P(Values, UnquotePathTest,
                         testing::Values(UnquoteCase{"both", "\"C:\\Tools\\\"", "C:\\Tools"},
                                         UnquoteCase{"mixed", "'abc\"", "abc"}, UnquoteCase{"openOnly", "\"abc", "abc"},
                                         UnquoteCase{"loneQuote", "\"", ""}, UnquoteCase{"empty", "", ""},
                                         UnquoteCase{"oneBackslashOnly", "C:\\Tools\\\\", "C:\\Tools\\"},
                                         UnquoteCase{"plain", "kate --new", "kate --new"}),
                         [](const auto& info) { return info.param.name; });
