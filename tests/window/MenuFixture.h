// Gestures on the menu bar and the clipboard, as a user meets them: a
// drop-down opened by a click on its title, an entry chosen by a click.
#pragma once

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "support/FormFixture.h"

namespace quorvan::test {

class MenuTest : public FormTest {
protected:
    // Clicks the menu's title on the menu bar; true when its drop-down opened.
    bool OpenMenu(QMenu* menu, int waitMs = 1000) {
        QMenuBar* bar = form_->mnuMain;
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(menu->menuAction()).center());
        return QTest::qWaitFor([menu] { return menu->isVisible(); }, waitMs);
    }
    // A command that sits on the menu bar itself.
    void ClickMenuBar(QAction* command) {
        QMenuBar* bar = form_->mnuMain;
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(command).center());
    }
    void CloseMenu(QMenu* menu) {
        menu->hide();
        form_->mnuMain->setActiveAction(nullptr);
    }
    // Opens the drop-down and clicks the entry, as a user picks it.
    void Choose(QMenu* menu, QAction* entry) {
        ASSERT_TRUE(OpenMenu(menu));
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
        EXPECT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }, 1000));
    }

    static QString Clipboard() { return QGuiApplication::clipboard()->text(); }
    static void SetClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }
};

}  // namespace quorvan::test
