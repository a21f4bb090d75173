// What a message may quote of the input or a data file: text a terminal
// shows, with control bytes and broken UTF-8 written as \xHH.
#include <gtest/gtest.h>

#include <string>

#include "cli/Printable.h"

namespace {

using quorvan::cli::Printable;
using quorvan::cli::PrintableLines;

// Runs byte strings through Printable and compares the result with the exact text expected, then
// feeds that text in again to see it unchanged. PrintableLines gets a test of its own, since it
// lets line feeds through where Printable writes them as \x0A.
struct PrintableCase {
    const char* name;
    // A std::string can hold the zero byte in nulBelTabCrLf; that row passes the length 6, or its
    // text would end after the 1.
    std::string text, shown;
};
class PrintableText : public testing::TestWithParam<PrintableCase> {};
TEST_P(PrintableText, EscapesWhatATerminalWouldObey) {
    EXPECT_EQ(Printable(GetParam().text), GetParam().shown);
    // A backslash is not escaped, or \x1B written out would grow again here.
    EXPECT_EQ(Printable(GetParam().shown), GetParam().shown) << "escaping twice changes nothing";
}
// A literal is split where a hex digit follows an escape: \xb0C would be read as one longer
// escape, not as a byte and the letter C.
INSTANTIATE_TEST_SUITE_P(
    Bytes, PrintableText,
    testing::Values(
        PrintableCase{"plain", "12.5 km/h", "12.5 km/h"},
        PrintableCase{"escapeSequence", "a\x1b[31mRED", "a\\x1B[31mRED"},
        PrintableCase{"nulBelTabCrLf", std::string("1\0\a\t\r\n", 6), "1\\x00\\x07\\x09\\x0D\\x0A"},
        PrintableCase{"delete", "x\x7f", "x\\x7F"},
        PrintableCase{"signsStay", "\xc2\xb5m \xc2\xb0" "C 5\xe2\x80\xb2 \xf0\x9f\x98\x80", "\xc2\xb5m \xc2\xb0" "C 5\xe2\x80\xb2 \xf0\x9f\x98\x80"},
        PrintableCase{"c1Controls", "a\xc2\x85" "b\xc2\x9b" "c\xc2\x80", "a\\xC2\\x85b\\xC2\\x9Bc\\xC2\\x80"},
        PrintableCase{"firstAfterC1Stays", "\xc2\xa0\xc2\xbf", "\xc2\xa0\xc2\xbf"},
        PrintableCase{"latin1Byte", "caf\xe9!", "caf\\xE9!"},
        PrintableCase{"loneContinuation", "\x80x", "\\x80x"},
        PrintableCase{"cutSequenceAtEnd", "5\xe2\x80", "5\\xE2\\x80"},
        PrintableCase{"cutSequenceBeforeAscii", "\xe2\x80" "1", "\\xE2\\x801"},
        PrintableCase{"overlong", "\xc0\xaf\xe0\x80\xaf", "\\xC0\\xAF\\xE0\\x80\\xAF"},
        PrintableCase{"surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
        PrintableCase{"aboveU10FFFF", "\xf4\x90\x80\x80\xf5\x80", "\\xF4\\x90\\x80\\x80\\xF5\\x80"},
        PrintableCase{"byteOrderMarkIsNoControl", "\xef\xbb\xbf" "1", "\xef\xbb\xbf" "1"}),
    [](const auto& info) { return info.param.name; });

TEST(PrintableText, LinesKeepTheirBreaks) {
    EXPECT_EQ(PrintableLines("unknown 'a\x1b'\n  Length: \x07m\n"), "unknown 'a\\x1B'\n  Length: \\x07m\n");
    EXPECT_EQ(PrintableLines(""), "");
}

}  // namespace
