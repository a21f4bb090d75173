// The text-to-number conversion: its syntax, its limits and its rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "text/NumberText.h"
#include "text/Text.h"

using namespace quorvan;

namespace {
// Checks the parser that turns text into an extended number and the reader that takes the same
// text in pieces, together with the separators and encodings they depend on. Tables of accepted
// and rejected texts pin the syntax. The parser then serves as the reference: texts cut at seeded
// random places go to the reader, whose verdict, value and sign must match. A separator is the
// first character of a setting, so the encoding decides how many bytes of it are kept.
const Separators kPoint = Separators::From(".", ",");
const Separators kComma = Separators::From(",", ".");

struct AcceptCase {
    const char* name;
    std::string text;
    long double value;
};
}  // namespace

class AcceptedWithPoint : public testing::TestWithParam<AcceptCase> {};
TEST_P(AcceptedWithPoint, GivesValue) {
    const auto& c = GetParam();
    // No case expects -99, so a parser that reports success without writing the value fails the
    // comparison.
    Extended v = -99;
    ASSERT_TRUE(TryTextToNumber(c.text, kPoint, v)) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_TRUE(IsNumber(c.text, kPoint));
}
// A point alone is enough for a mantissa, so "." and "-.e" are 0, and an E may lack its digits:
// "2e+" is 2. 2^64 is a power of two and so exact, while 1E-4990 lies below the smallest extended
// number and becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Syntax, AcceptedWithPoint,
    testing::Values(AcceptCase{"blanksAround", "  12.5  ", 12.5L}, AcceptCase{"plusSign", "+3", 3},
                    AcceptCase{"negativeExponent", "-0.25e-3", -0.25e-3L}, AcceptCase{"lowerE", "1e5", 1e5L},
                    AcceptCase{"trailingPoint", "5.", 5}, AcceptCase{"leadingPoint", ".5", 0.5L},
                    AcceptCase{"lonePoint", ".", 0}, AcceptCase{"signPointE", "-.e", 0},
                    AcceptCase{"bareE", "1E", 1}, AcceptCase{"bareExponentSign", "2e+", 2},
                    AcceptCase{"leadingZeros", "007", 7}, AcceptCase{"exponentLeadingZeros", "1E0000000002", 100},
                    AcceptCase{"exactTwoToThe64", "18446744073709551616", 18446744073709551616.0L},
                    AcceptCase{"tinyUnderflowsQuietly", "1E-4990", 0}),
    [](const auto& info) { return info.param.name; });

namespace {
struct RejectCase {
    const char* name;
    std::string text;
};
}  // namespace
class RejectedWithPoint : public testing::TestWithParam<RejectCase> {};
TEST_P(RejectedWithPoint, IsNoNumber) {
    const auto& c = GetParam();
    EXPECT_FALSE(IsNumber(c.text, kPoint)) << c.text;
    EXPECT_THROW(TextToNumber(c.text, kPoint), Error);
}
// "E5" fails where "1E" passes, since the mantissa needs a digit or a point. Thousands separators
// are refused even in their proper place. The last literal is split because a hex escape would
// swallow the 1 as a further digit.
INSTANTIATE_TEST_SUITE_P(
    Syntax, RejectedWithPoint,
    testing::Values(RejectCase{"empty", ""}, RejectCase{"blank", " "}, RejectCase{"minusAlone", "-"},
                    RejectCase{"plusAlone", "+"}, RejectCase{"exponentWithoutDigits", "E5"},
                    RejectCase{"commaAsDecimal", "1,5"}, RejectCase{"blankInside", "1 000"},
                    RejectCase{"thousandsSeparator", "1,000"}, RejectCase{"hexadecimal", "0x10"},
                    RejectCase{"twoPoints", "1.2.3"}, RejectCase{"leadingTab", "\t1"}, RejectCase{"trailingTab", "1\t"},
                    RejectCase{"overflowAt1E5000", "1E5000"}, RejectCase{"overflowAt1E4999", "1E4999"},
                    RejectCase{"doubleSign", "--1"}, RejectCase{"twoExponentSigns", "1e-+2"},
                    RejectCase{"infinity", "inf"}, RejectCase{"notANumber", "nan"},
                    RejectCase{"trailingSecondPoint", "1.5."}, RejectCase{"leadingNoBreakSpace", "\xc2\xa0" "1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextToNumber, ExponentLimits) {
    Extended v = 0;
    ASSERT_TRUE(TryTextToNumber("1E500", kPoint, v));
    EXPECT_GT(v, 9.99e499L);
    EXPECT_LT(v, 1.001e500L);
    // The limit is on the exponent's value, not its length: 500 can take no further digit, while
    // 4999 is read whole. That 0E4999 and 1E-4999 pass shows that 1E4999 fails only through its
    // size.
    EXPECT_FALSE(IsNumber("1E5000", kPoint)) << "a digit left over after the limit";
    EXPECT_FALSE(IsNumber("1E4999", kPoint)) << "overflow";
    EXPECT_TRUE(IsNumber("1E-4999", kPoint)) << "underflow is accepted";
    EXPECT_TRUE(IsNumber("0E4999", kPoint));
}

TEST(TextToNumber, NegativeZeroComparesEqualToZero) {
    const Extended v = TextToNumber("-0", kPoint);
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(SignBit(v));
}

TEST(TextToNumber, ErrorMessageQuotesTheText) {
    try {
        TextToNumber("12abc", kPoint);
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "'12abc' is not a valid floating point value");
    }
}

TEST(TextToNumber, RegionalCommaSeparator) {
    EXPECT_EQ(TextToNumber("1,5", kComma), 1.5L);
    EXPECT_FALSE(IsNumber("1.5", kComma));
    EXPECT_EQ(TextToNumber(" -3048E-4 ", kComma), -0.3048L);
}

TEST(TextToNumber, MultiByteDecimalSeparator) {
    const Separators arabic = Separators::From("\xd9\xab", "\xd9\xac");  // U+066B, U+066C
    EXPECT_EQ(TextToNumber("2\xd9\xab" "5", arabic), 2.5L);
    EXPECT_FALSE(IsNumber("2\xd9" "5", arabic)) << "half a separator is no separator";
    EXPECT_FALSE(IsNumber("2.5", arabic));
}

TEST(TextToNumber, ExactForShortDecimals) {
    // Values whose digits and power of ten are exact give the exact quotient,
    // correctly rounded by the one division.
    EXPECT_EQ(TextToNumber("0.3048", kPoint), 3048.0L / 10000.0L);
    // 10^40 does not fit a 64-bit mantissa, so the expected value builds it as 1e32 * 1e8; another
    // route to the power may round differently and break the exact match.
    EXPECT_EQ(TextToNumber("1e-40", kPoint), 1.0L / (1e32L * 1e8L));
    EXPECT_EQ(TextToNumber("123456789012345678", kPoint), 123456789012345678.0L);
}

TEST(TextToNumber, LongDigitStringsRoundAtEachDigit) {
    // Beyond 2^64 every "times ten, plus digit" rounds; a 25-digit integer
    // lands within a few units of the last place of the true value.
    const Extended v = TextToNumber("1234567890123456789012345", kPoint);
    // Next to 1 the doubles lie about 1e-16 apart, so a tolerance of 1e-17 asks that the ratio
    // round to exactly 1.0. An error of a few extended units, about 1e-19 each, still does.
    EXPECT_NEAR(static_cast<double>(v / 1.234567890123456789012345e24L), 1.0, 1e-17);
}

// The reader of a text in pieces says what the parser says of the whole
// trimmed text: blank or not, number or not, and the same value to the bit.
void ExpectReaderAgrees(const std::string& text, const Separators& seps, std::mt19937_64& random) {
    NumberReader reader(seps);
    for (size_t at = 0; at < text.size();) {
        // Three times out of four the piece has 1 to 7 bytes, which cuts separators and exponents
        // apart; otherwise it has up to 69999. It can also be 0: the reader is then fed an empty
        // view and the loop draws again without moving on.
        const size_t piece = std::min<size_t>(text.size() - at, random() % 4 ? 1 + random() % 7 : random() % 70000);
        reader.Feed(std::string_view(text).substr(at, piece));
        at += piece;
    }
    const std::string_view trimmed = TrimmedView(text);
    const std::string shown = text.size() < 80 ? text : text.substr(0, 40) + "... of " + std::to_string(text.size());
    // A lone sign counts as blank too. The parser calls such texts no number, so the comparison of
    // values below is left out for them.
    const bool blank = trimmed.empty() || trimmed == "-" || trimmed == "+";
    ASSERT_EQ(reader.Blank(), blank) << "'" << shown << "'";
    ASSERT_EQ(reader.Length(), trimmed.size()) << "'" << shown << "'";
    ASSERT_EQ(reader.Start(), trimmed.substr(0, NumberReader::kStartSize)) << "'" << shown << "'";
    if (blank) return;
    Extended whole = -99, pieces = -99;
    const bool number = TryTextToNumber(trimmed, seps, whole);
    ASSERT_EQ(reader.Value(pieces), number) << "'" << shown << "'";
    if (number) {
        ASSERT_EQ(pieces, whole) << "'" << shown << "'";
        ASSERT_EQ(SignBit(pieces), SignBit(whole)) << "'" << shown << "'";
    }
}

TEST(NumberReader, AgreesWithTheParserOnShortTexts) {
    const Separators arabic = Separators::From("\xd9\xab", "\xd9\xac");
    // A fixed seed makes every run draw the same texts and cuts, so a failure can be repeated.
    std::mt19937_64 random(15);
    for (const Separators* seps : {&kPoint, &kComma, &arabic}) {
        // The decimal separator stands twice to come up more often, and D9 is half of the Arabic
        // one. Joined tokens reach the limits: "1", "E499" and "9" give 1E4999, which overflows.
        const std::vector<std::string> tokens = {"0", "1", "7", "9", "00", "123", seps->decimal, seps->decimal,
                                                 "\xd9", "E", "e", "+", "-", " ", "\t", "\r", "x", ".", ",", "5E4999", "E-499", "E499"};
        for (int i = 0; i < 30000; ++i) {
            std::string text;
            const int count = static_cast<int>(random() % 9);
            for (int t = 0; t < count; ++t) text += tokens[random() % tokens.size()];
            ExpectReaderAgrees(text, *seps, random);
        }
    }
}

TEST(NumberReader, AgreesWithTheParserOnLongTexts) {
    std::mt19937_64 random(16);
    const std::string zeros(200000, '0'), blanks(150000, ' '), sevens(6000, '7');
    // The longest texts exceed the largest piece of 69999 bytes, so they arrive in several. Blanks
    // after "12" look like trailing ones until the "m" arrives, and 200000 zeros in an exponent
    // still leave it at 3.
    const std::vector<std::string> texts = {
        zeros + "1.5",          blanks + "-2.5" + blanks,      "0." + zeros + "7",       sevens,
        "4." + zeros,           "4." + std::string(4000, '0'), "1E" + zeros + "3",       "12" + blanks + "m",
        std::string(200000, 'x'), blanks,                      blanks + "+" + blanks,    "5" + sevens + "E-4999",
        "0." + zeros + "1E4999", "-" + zeros,                  "1" + blanks + "\t\r\n", "." + zeros + "E" + zeros,
    };
    for (const std::string& text : texts)
        for (const Separators* seps : {&kPoint, &kComma}) ExpectReaderAgrees(text, *seps, random);
}

TEST(Separators, FirstCharacterAndFallbacks) {
    EXPECT_EQ(Separators::From("", "").decimal, ".");
    EXPECT_EQ(Separators::From("", "").thousands, ",");
    EXPECT_EQ(Separators::From(",x", "\xe2\x80\xaf" "y").thousands, "\xe2\x80\xaf");
    EXPECT_EQ(Separators::From(",x", "").decimal, ",");
    EXPECT_EQ(FirstCharacter("\xe2\x80"), "\xe2") << "a cut UTF-8 sequence falls back to its first byte";
}

// The lead bytes of code page 932 (Shift JIS), a double-byte page in which
// A0 is a character of its own.
TextEncoding CodePage932() {
    std::bitset<256> lead;
    for (int b = 0x81; b <= 0x9F; ++b) lead[b] = true;
    for (int b = 0xE0; b <= 0xFC; ++b) lead[b] = true;
    return TextEncoding::DoubleByte(lead);
}

struct EncodingCase {
    const char* name;
    TextEncoding encoding;
    std::string text;
    size_t count;
    std::string first;
};
// googletest finds this by argument-dependent lookup, so it must share the namespace of the type;
// without it a failure prints the raw bytes of the case.
void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }
class Encoding : public testing::TestWithParam<EncodingCase> {};
TEST_P(Encoding, CountsAndTakesCharactersAsTheSystemDecodesThem) {
    const auto& c = GetParam();
    EXPECT_EQ(c.encoding.CharacterCount(c.text), c.count);
    EXPECT_EQ(FirstCharacter(c.text, c.encoding), c.first);
    // A separator setting keeps exactly that first character.
    EXPECT_EQ(Separators::From(c.text, c.text, c.encoding).thousands, c.first.empty() ? "," : c.first);
}
// Pairs are taken from the start of the text: 81 81 40 is one pair and a single byte, although the
// second 81 could be a lead. A lead without a trail byte counts as one character. The cut UTF-8
// sequence counts as one character too, yet only its first byte is taken.
INSTANTIATE_TEST_SUITE_P(
    Pages, Encoding,
    testing::Values(
        EncodingCase{"singleByteNoBreakSpace", TextEncoding::SingleByte(), "\xa0" "5", 2, "\xa0"},
        EncodingCase{"singleByteTakesOneByteOfATwoByteSequence", TextEncoding::SingleByte(), "\xc2\xa0", 2, "\xc2"},
        EncodingCase{"singleByteEmpty", TextEncoding::SingleByte(), "", 0, ""},
        EncodingCase{"doubleByteNoBreakSpaceAlone", CodePage932(), "\xa0" "5", 2, "\xa0"},
        EncodingCase{"doubleByteIdeographicSpace", CodePage932(), "\x81\x40" "5", 2, "\x81\x40"},
        EncodingCase{"doubleByteTrailByteLooksLikeALead", CodePage932(), "\x81\x81\x40", 2, "\x81\x81"},
        EncodingCase{"doubleByteLeadAtTheEnd", CodePage932(), "5\x81", 2, "5"},
        EncodingCase{"doubleByteLoneLead", CodePage932(), "\x81", 1, "\x81"},
        EncodingCase{"utf8NoBreakSpace", TextEncoding::Utf8(), "\xc2\xa0" "5", 2, "\xc2\xa0"},
        EncodingCase{"utf8NarrowNoBreakSpace", TextEncoding::Utf8(), "\xe2\x80\xaf" "5", 2, "\xe2\x80\xaf"},
        EncodingCase{"utf8CutSequence", TextEncoding::Utf8(), "\xe2\x80", 1, "\xe2"}),
    [](const auto& info) { return std::string(info.param.name); });
