// The Copy menu as a user meets it: the captions of the open drop-down, the
// texts an entry or a shortcut puts on the clipboard, and a clipboard that
// another program holds.
#include <QLineEdit>
#include <QSignalSpy>

#include "MenuFixture.h"
#include "window/Clipboard.h"

namespace quorvan::test {
namespace {

// Checks that the texts built for a conversion result agree wherever the user meets them: in the
// captions of the open drop-down, on the clipboard and in the form's CopyTexts. A test shows the
// window, brings about a result, then opens the menu, chooses entries or presses Ctrl+F1 to
// Ctrl+F6 and compares. The helpers reach the entries through form_, so the window must exist
// before they are called. Several checks first store a marker text, which tells a copy that never
// happened from one that did.
class CopyMenu : public MenuTest {
protected:
    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (QAction* item : Items()) captions.push_back(item->text().toStdString());
        return captions;
    }
    std::vector<QAction*> Items() const {
        TConvertForm& f = *form_;
        return {f.mnuCopyRes1, f.mnuCopyRes2, f.mnuCopyRes3, f.mnuCopyRes4, f.mnuCopyRes5, f.mnuCopyRes6};
    }
    // Every entry chosen from the open drop-down, in turn: what each copied.
    std::vector<std::string> CopiedByEachEntry() {
        std::vector<std::string> copied;
        for (QAction* item : Items()) {
            // Without the marker, an entry that copied nothing would leave its predecessor's text
            // behind, and in automatic mode entry 2 expects the very text that entry 1 copied.
            SetClipboard(QStringLiteral("before"));
            Choose(form_->mnuCopy, item);
            copied.push_back(Clipboard().toStdString());
        }
        return copied;
    }
    static std::vector<std::string> Prefixed(const std::vector<std::string>& texts) {
        std::vector<std::string> captions;
        // For i = 0 and "1000" this gives "&1:  1000", where the ampersand makes the digit the
        // menu's access key. Ampersands inside a text are not doubled here, so a text holding one
        // needs its caption spelled out.
        for (size_t i = 0; i < texts.size(); ++i) captions.push_back("&" + std::to_string(i + 1) + ":  " + texts[i]);
        return captions;
    }
};

TEST_F(CopyMenu, AutoModeHasNoNoteSoEachPairIsEqual) {
    TConvertForm& f = MakeShown();
    const std::vector<std::string> texts = {"1000",
                                            "1000",
                                            "1 Metre = 1000 Millimetre",
                                            "1 Metre = 1000 Millimetre",
                                            "Metre: 1 => Millimetre: 1000",
                                            "Metre: 1 => Millimetre: 1000"};
    // Has to come before the first opening, which replaces these placeholder captions.
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Format1", "Format2", "Format3", "Format4", "Format5", "Format6"}));
    ASSERT_TRUE(OpenMenu(f.mnuCopy));
    EXPECT_EQ(Captions(), Prefixed(texts));
    CloseMenu(f.mnuCopy);
    EXPECT_EQ(CopiedByEachEntry(), texts);
    EXPECT_EQ(*f.CopyTexts, texts);
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
}

TEST_F(CopyMenu, FixedModeAddsTheNoteAndTheInputIsTrimmed) {
    TConvertForm& f = MakeShown();
    ClickButton(f.radFixed);
    ClearInput();
    Type("  12 ");
    ClickItem(f.lboUnitsTo, 1);  // Centimetre
    // 12 Metre is 1200 Centimetre; a wrong result or note stops the test before the menu is
    // blamed.
    ASSERT_EQ(Text(f.edtNumberTo), "1200.00");
    ASSERT_EQ(f.ResultNote, "to 2 decimal places");
    const std::vector<std::string> texts = {"1200.00",
                                            "1200.00 to 2 decimal places",
                                            "12 Metre = 1200.00 Centimetre",
                                            "12 Metre = 1200.00 Centimetre to 2 decimal places",
                                            "Metre: 12 => Centimetre: 1200.00",
                                            "Metre: 12 => Centimetre: 1200.00 to 2 decimal places"};
    ASSERT_TRUE(OpenMenu(f.mnuCopy));
    EXPECT_EQ(Captions(), Prefixed(texts));
    CloseMenu(f.mnuCopy);
    EXPECT_EQ(CopiedByEachEntry(), texts);
}

TEST_F(CopyMenu, AnAmpersandShowsAsTextInTheCaptionAndIsCopiedAsItIs) {
    // The unit names are the system's bytes in the data file (UTF-8 on
    // Linux, the code page's on Windows); they reach the clipboard decoded,
    // exactly as the file spells them.
    set_.length = "<Metre, 1\n>" + SystemBytes("R&D \xc3\x85ngstr\xc3\xb6m") + ", 10\n";
    WriteData(set_);
    TConvertForm& f = MakeShown();
    ASSERT_EQ(Text(f.edtNumberTo), "10");
    ASSERT_TRUE(OpenMenu(f.mnuCopy));
    // Qt shows a doubled ampersand as one and takes a single one as the access key mark, so R&D
    // becomes R&&D while the & before 3 stays single.
    EXPECT_EQ(f.mnuCopyRes3->text(), QString::fromUtf8("&3:  1 Metre = 10 R&&D \xc3\x85ngstr\xc3\xb6m"));
    CloseMenu(f.mnuCopy);
    Choose(f.mnuCopy, f.mnuCopyRes5);
    EXPECT_EQ(Clipboard(), QString::fromUtf8("Metre: 1 => R&D \xc3\x85ngstr\xc3\xb6m: 10"));
}

TEST_F(CopyMenu, AShortcutCopiesTheTextOfTheNewResultWithoutOpeningTheMenu) {
    TConvertForm& f = MakeShown();
    ASSERT_TRUE(OpenMenu(f.mnuCopy));
    CloseMenu(f.mnuCopy);
    // The captions now hold the old result, so the later check can tell a rebuild by the shortcut
    // from captions left as they were.
    ASSERT_EQ(f.mnuCopyRes3->text(), "&3:  1 Metre = 1000 Millimetre");

    ClearInput();
    Type("2.5");
    QSignalSpy opened(f.mnuCopy, &QMenu::aboutToShow);
    PressKey(f.edtNumberFrom, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), "2.5 Metre = 2500 Millimetre");
    EXPECT_EQ(opened.count(), 0);
    EXPECT_FALSE(f.mnuCopy->isVisible());
    // The captions were rebuilt with the texts, ready for the next opening.
    EXPECT_EQ(f.mnuCopyRes3->text(), "&3:  2.5 Metre = 2500 Millimetre");

    // Every shortcut reaches its own entry.
    const char* expected[] = {"2500", "2500", "2.5 Metre = 2500 Millimetre", "2.5 Metre = 2500 Millimetre",
                              "Metre: 2.5 => Millimetre: 2500", "Metre: 2.5 => Millimetre: 2500"};
    const Qt::Key keys[] = {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6};
    for (int i = 0; i < 6; ++i) {
        SetClipboard(QStringLiteral("before"));
        // Sent to the dimension list instead of the input, so the shortcuts are shown to work from
        // another widget too.
        PressKey(f.lboDimensions, keys[i], Qt::ControlModifier);
        EXPECT_EQ(Clipboard(), expected[i]) << "Ctrl+F" << i + 1;
    }
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
}

TEST_F(CopyMenu, WithAnEmptyResultTheShortcutsDoNothingAtAll) {
    TConvertForm& f = MakeShown();
    ClearInput();
    ASSERT_EQ(Text(f.edtNumberTo), "");
    ASSERT_FALSE(f.CopyEnabled());
    EXPECT_FALSE(OpenMenu(f.mnuCopy));  // the drop-down cannot be opened

    SetClipboard(QStringLiteral("kept"));
    // Created after the test's own write, which must not count. The signal can also reveal a write
    // of the same text, which comparing the contents would miss.
    QSignalSpy changed(QGuiApplication::clipboard(), &QClipboard::dataChanged);
    const Qt::Key keys[] = {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6};
    for (Qt::Key key : keys) PressKey(f.edtNumberFrom, key, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), "kept");
    EXPECT_EQ(changed.count(), 0);
    // Empty texts and an untouched caption show that the shortcuts did not even rebuild the menu.
    EXPECT_TRUE(f.CopyTexts->empty());
    EXPECT_EQ(f.mnuCopyRes1->text(), "Format1");
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
}

TEST_F(CopyMenu, AClipboardHeldElsewhereIsReportedOnceAndNothingIsCopied) {
    TConvertForm& f = MakeShown();
    SetClipboard(QStringLiteral("kept"));
    int attempts = 0;
    // The replacement plays a clipboard that cannot be opened by returning false. It holds a
    // reference to attempts, so it must not outlive this test; the writer it replaces is kept for
    // that.
    const ClipboardWriter before = SetClipboardWriter([&attempts](const QString&) {
        ++attempts;
        return false;
    });
    PressKey(f.edtNumberFrom, Qt::Key_F1, Qt::ControlModifier);
    Choose(f.mnuCopy, f.mnuCopyRes4);
    // Restored before the assertions, since ASSERT_EQ may leave the test early, and before the
    // last copy, which needs the real writer.
    SetClipboardWriter(before);

    // One call for the shortcut and one for the menu entry: a failure does not call the writer
    // again, and each gives a single box.
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(Clipboard(), "kept");
    ASSERT_EQ(boxes_.size(), 2u);
    for (const MessageRequest& box : boxes_) {
        EXPECT_EQ(box.icon, MessageIcon::Error);
        EXPECT_EQ(box.title, "Quorvan");
        EXPECT_EQ(box.text, "Cannot open clipboard.");
    }
    // The window goes on: the next copy works.
    PressKey(f.edtNumberFrom, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), "1000");
}

}  // namespace
}  // namespace quorvan::test
