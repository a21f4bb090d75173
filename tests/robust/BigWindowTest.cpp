// The window over big and hostile data files, a paste far beyond the input
// box's length (refused whole), and the result swap at the length where the result box
// overflows: it loads without a crash and stays usable.
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <random>

#include "support/FormFixture.h"
#include "Sizes.h"

namespace quorvan::test {
namespace {

using BigWindow = FormTest;

TEST_F(BigWindow, HundredMegabyteUnitFile) {
    std::string file = "<Metre, 1\r\n>Millimetre, 1000\r\n";
    const std::string padding(900, '.');
    int units = 2;
    char line[64];
    while (file.size() < kBigFileBytes) {
        std::snprintf(line, sizeof line, "Unit %08d, %dE-3 ; ", units, units);
        file += line + padding + "\r\n";
        ++units;
    }
    set_.length = file;
    WriteData(set_);
    TConvertForm& f = MakeShown();
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
    ASSERT_EQ(f.lboUnitsFrom->count(), units);
    ASSERT_EQ(f.lboUnitsTo->count(), units);
    EXPECT_EQ(Text(f.edtNumberTo), "1000");
    // The last unit of the list converts like the first.
    f.lboUnitsTo->scrollToBottom();
    ClickItem(f.lboUnitsTo, units - 1);
    EXPECT_EQ(f.lboUnitsTo->SelectedIndex(), units - 1);
    std::snprintf(line, sizeof line, "%g", (units - 1) / 1000.0);
    EXPECT_EQ(Text(f.edtNumberTo), line);
    ClearInput();
    Type("2");
    std::snprintf(line, sizeof line, "%g", 2 * (units - 1) / 1000.0);
    EXPECT_EQ(Text(f.edtNumberTo), line);
    // Another dimension and back: the big file is read again.
    ClickItem(f.lboDimensions, 1);
    EXPECT_EQ(f.lboUnitsFrom->count(), 3);
    ClickItem(f.lboDimensions, 0);
    EXPECT_EQ(f.lboUnitsFrom->count(), units);
}

TEST_F(BigWindow, HundredThousandDimensions) {
    std::string dims;
    char line[64];
    for (size_t i = 1; i <= kDimensionCount; ++i) {
        std::snprintf(line, sizeof line, "%sDimension %06zu, Length.txt\r\n", i == kDimensionCount ? "!" : "", i);
        dims += line;
    }
    set_.dimensions = dims;
    WriteData(set_);
    TConvertForm& f = MakeShown();
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
    ASSERT_EQ(f.lboDimensions->count(), static_cast<int>(kDimensionCount));
    EXPECT_EQ(f.lboDimensions->SelectedIndex(), static_cast<int>(kDimensionCount) - 1);
    EXPECT_EQ(Text(f.edtNumberTo), "1000");
    f.lboDimensions->scrollToTop();
    ClickItem(f.lboDimensions, 0);
    EXPECT_EQ(f.lboDimensions->SelectedIndex(), 0);
    EXPECT_EQ(Text(f.edtNumberTo), "1000");
}

// The ten-megabyte lines stand where the window does not show them (a comment,
// a coefficient, leading blanks); the names it shows are ten thousand
// characters long. A name of megabytes would be laid out whole by the list
// box on every paint, which takes Qt tens of seconds.
TEST_F(BigWindow, TenMegabyteLinesAndTenThousandCharacterNames) {
    const std::string longName(kLongNameLength, 'n');
    set_.length = "<Metre, 1\r\n" + longName + ", 1E-3\r\n" + "Inch, 3937E-2 ;" + std::string(kLongLineBytes, 'c') +
                  "\r\nSkipped, " + std::string(kLongLineBytes, '7') + "\r\n" + std::string(kLongLineBytes, ' ') +
                  ">Millimetre, 1000\r\n";
    set_.dimensions = "!Length\r\n" + std::string(kLongNameLength, 'D') + "\r\nTemperature ;" +
                      std::string(kLongLineBytes, 'c') + "\r\n";
    WriteData(set_);
    TConvertForm& f = MakeShown();
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
    ASSERT_EQ(f.lboUnitsFrom->count(), 4);
    EXPECT_EQ(f.lboUnitsFrom->ItemBytes(1), longName);
    EXPECT_EQ(f.lboUnitsTo->SelectedIndex(), 3);
    ClickItem(f.lboUnitsTo, 1);
    EXPECT_EQ(Text(f.edtNumberTo), "0.001");
    ClickItem(f.lboUnitsTo, 2);
    EXPECT_EQ(Text(f.edtNumberTo), "39.37");
    ClickItem(f.lboUnitsFrom, 1);
    EXPECT_EQ(Text(f.edtNumberTo), "39370");
    // The dimension with the long name has no unit file the system can open.
    ASSERT_EQ(f.lboDimensions->count(), 3);
    ClickItem(f.lboDimensions, 1);
    EXPECT_FALSE(boxes_.empty());
    boxes_.clear();
    ClickItem(f.lboDimensions, 2);
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
    EXPECT_EQ(f.lboUnitsFrom->count(), 3);
}

TEST_F(BigWindow, AUnitNameOfMegabytesIsKeptWholeButShownCut) {
    const std::string hugeName(kLongLineBytes, 'h');
    set_.length = "<Metre, 1\r\n>" + hugeName + ", 2\r\n";
    WriteData(set_);
    TConvertForm& f = MakeShown();
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
    ASSERT_EQ(f.lboUnitsTo->count(), 2);
    EXPECT_EQ(f.lboUnitsTo->ItemBytes(1), hugeName);
    EXPECT_LE(f.lboUnitsTo->item(1)->text().size(), 4096);
    EXPECT_EQ(f.lblTo->CaptionBytes(), hugeName);
    EXPECT_LE(f.lblTo->text().size(), 4096);
    EXPECT_EQ(Text(f.edtNumberTo), "2");
}

TEST_F(BigWindow, RandomBytesInEveryFile) {
    std::mt19937 random(1215);
    auto noise = [&](bool nuls) {
        std::string bytes(1'000'000, '\0');
        for (char& c : bytes) {
            c = static_cast<char>(random() & 0xff);
            if (!nuls && c == '\0') c = '\n';
        }
        return bytes;
    };
    for (bool nuls : {false, true}) {
        set_.options = noise(nuls);
        set_.dimensions = "!Length\r\n" + noise(nuls);
        set_.length = noise(nuls);
        set_.decimals = noise(nuls);
        set_.digits = noise(nuls);
        WriteData(set_);
        boxes_.clear();
        TConvertForm& f = MakeShown();
        // Whatever the readers made of it, the window answers the user.
        EXPECT_GE(f.lboDimensions->count(), 1);
        if (f.edtNumberFrom->isEnabled()) {
            ClearInput();
            Type("1");
            EXPECT_EQ(Text(f.edtNumberFrom), "1") << ErrorMessages();
        }
        const std::string input = Text(f.edtNumberFrom);
        if (f.lboDimensions->count() > 1) ClickItem(f.lboDimensions, 1);
        f.mnuRestartProg->trigger();
        EXPECT_EQ(Text(f.edtNumberFrom), input);
        form_.reset();
    }
}

TEST_F(BigWindow, PasteOfTenThousandCharactersIsRefusedWhole) {
    TConvertForm& f = MakeShown();
    struct Paste {
        std::string clipboard, input, result;
        int beeps;
    };
    // What does not fit is refused whole, with the beep; nothing of it stays.
    const Paste pastes[] = {
        {std::string(kLongNameLength, '1'), "7", "7000", 1},
        {"2" + std::string(kLongNameLength - 1, ' '), "7", "7000", 1},
        {std::string(kLongNameLength, 'z'), "7", "7000", 1},
        {"4", "74", "74000", 0},
        {std::string(24, ' '), "7" + std::string(24, ' '), "7000", 0},
    };
    for (const Paste& p : pastes) {
        QApplication::clipboard()->setText(QString::fromStdString(p.clipboard));
        ClearInput();
        Type("7");
        beeps_ = 0;
        PressKey(f.edtNumberFrom, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Text(f.edtNumberFrom), p.input);
        EXPECT_EQ(Text(f.edtNumberTo), p.result);
        EXPECT_EQ(beeps_, p.beeps);
        // A full box takes nothing more.
        if (p.input.size() == 25) {
            Type("9");
            EXPECT_EQ(Text(f.edtNumberFrom), p.input);
        }
    }
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
}

TEST_F(BigWindow, ResultSwapAtTheBoxLength) {
    // From a unit three times the base to the base: -1E-999 gives
    // -3.33333333333333333E-1000, 26 characters, one more than the boxes hold.
    set_.length = "<Third, 3\r\n>Base, 1\r\nSame, 3\r\n";
    WriteData(set_);
    TConvertForm& f = MakeShown();
    ClearInput();
    Type("-1E-999");
    ASSERT_EQ(Text(f.edtNumberTo), "-3.33333333333333333E-1000");
    EXPECT_EQ(Caption(f.grpNumberTo), " Result (may need scrolling) ");
    // The swap would put a text longer than the input box holds: the button is off.
    EXPECT_FALSE(f.btnSwapResult->isEnabled());

    // 25 characters: the swap carries the whole text over, unchanged.
    ClearInput();
    Type("-1E-99");
    ASSERT_EQ(Text(f.edtNumberTo), "-3.33333333333333333E-100");
    ASSERT_TRUE(f.btnSwapResult->isEnabled());
    ClickButton(f.btnSwapResult);
    EXPECT_EQ(Text(f.edtNumberFrom), "-3.33333333333333333E-100");
    EXPECT_EQ(Text(f.edtNumberTo), "-1.11111111111111111E-100");
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
}

}  // namespace
}  // namespace quorvan::test
