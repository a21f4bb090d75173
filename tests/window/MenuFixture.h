// Gestures on the menu bar and the clipboard, as a user meets them: a
// drop-down opened by a click on its title, an entry chosen by a click.
#pragma once

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "support/FormFixture.h"

namespace quorvan::test {

class MenuTest : public FormTest {
protected:
    // Clicks the menu's title on the menu bar; true when its drop-down opened.
    // The bar opens it while it handles the click, so the answer is there
    // once the click's events are done. No timed wait: it would let a
    // drop-down that opens late pass for one that stays shut.
    bool OpenMenu(QMenu* menu) {
        QMenuBar* bar = form_->mnuMain;
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(menu->menuAction()).center());
        QCoreApplication::processEvents();
        return menu->isVisible();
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
        QCoreApplication::processEvents();
        EXPECT_FALSE(menu->isVisible());
    }

    static QString Clipboard() { return QGuiApplication::clipboard()->text(); }
    static void SetClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }
};

}  // namespace quorvan::test
