/*
 * Drives a real window in tests through synthesized mouse and key events and reads back what it
 * shows. Set-up puts recorders in place of the message box and the beep and writes the default
 * data set to a temporary folder. The window is built only when a test calls Make or MakeShown, so
 * a test can change the data files first. Tear-down undoes this in reverse order.
 */
#include "support/FormFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QTest>

#include "system/SystemText.h"

namespace quorvan::test {

std::string SystemBytes(const char* utf8) { return QStringToSystemText(QString::fromUtf8(utf8)); }

void FormTest::SetUpTestSuite() {
    // Qt allows one application object per process, so a later suite reuses the first. It keeps
    // references to argc and argv, hence the statics.
    if (!qApp) {
        static int argc = 1;
        static char name[] = "window_tests";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    }
}

void FormTest::SetUp() {
    previousBox_ = SetMessageBoxFunction([this](const MessageRequest& request) { boxes_.push_back(request); });
    previousBeep_ = SetBeepFunction([this] { ++beeps_; });
    WriteData(set_);
}

void FormTest::TearDown() {
    // The window goes first, while the recorders that its destruction might still call are in
    // place.
    form_.reset();
    SetMessageBoxFunction(previousBox_);
    SetBeepFunction(previousBeep_);
}

void FormTest::WriteData(const DataSet& set) {
    data_.WriteData("Quorvan.txt", set.options);
    data_.WriteData("Dimens.txt", set.dimensions);
    data_.WriteData("UnitData/Length.txt", set.length);
    data_.WriteData("UnitData/Temperature.txt", set.temperature);
    data_.WriteData("UnitData/Empty.txt", set.empty);
    data_.WriteData("DecDigit.txt", set.decimals);
    data_.WriteData("TotDigit.txt", set.digits);
}

TConvertForm& FormTest::Make() {
    // A second call builds the new window before the old one is destroyed, and references to the
    // old one then dangle.
    form_ = std::make_unique<TConvertForm>(TConvertForm::Setup{data_.paths(), Separators{}});
    return *form_;
}

TConvertForm& FormTest::MakeShown() {
    Make();
    Show();
    return *form_;
}

void FormTest::Show() {
    form_->show();
    form_->activateWindow();
    // The offscreen platform activates the window within the first pass of
    // events; the long bound only turns a window that never activates into
    // a failure instead of a hang, never a slow machine into one.
    EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get(), 120'000));
}

void FormTest::ClickItem(ListBox* list, int row) {
    // The item's rectangle is in viewport coordinates, so the click must go to the viewport, not
    // to the list itself.
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

void FormTest::Type(const QString& text) { QTest::keyClicks(form_->edtNumberFrom, text); }

void FormTest::ClearInput() {
    QTest::keyClick(form_->edtNumberFrom, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form_->edtNumberFrom, Qt::Key_Delete);
}

void FormTest::PressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(widget, key, modifiers);
}

void FormTest::ClickButton(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

std::string FormTest::Caption(const QGroupBox* group) const { return group->title().toStdString(); }

std::vector<std::string> FormTest::Items(const ListBox* list) const {
    std::vector<std::string> items;
    for (int i = 0; i < list->count(); ++i) items.push_back(list->ItemBytes(i));
    return items;
}

std::string FormTest::ErrorMessages() const {
    std::string all;
    // Each text ends with a bar: boxes "a" and "b" give "a|b|", and no box gives an empty string.
    for (const auto& box : boxes_) all += box.text.toStdString() + "|";
    return all;
}

}  // namespace quorvan::test
