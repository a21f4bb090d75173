// A real TConvertForm over a temporary data folder, with the message box
// replaced by a recorder, and the few user gestures the tests need.
#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>
#include <memory>
#include <string>
#include <vector>

#include "support/TempDataFolder.h"
#include "window/ConvertForm.h"
#include "window/MessageBox.h"

namespace quorvan::test {

// The complete data set the tests start from; each test removes or rewrites
// what it is about.
struct DataSet {
    std::string options = "; start-up options\nAutoCalc = Y\nAutoFocus = Y\n";
    std::string dimensions = "!Length\nTemperature\n---- more ----\nEmpty\nMissing, NoSuchFile.txt\n";
    std::string length =
        "<Metre, 1\nCentimetre, 100\n>Millimetre, 1000\nKilometre, 0.001\n---- Imperial ----\nInch, 39.37007874015748031\n";
    std::string temperature = "Celsius, 1, 0\n<Kelvin, 1, 273.15\n>Fahrenheit, 1.8, 32\n";
    std::string empty = "; no units yet\n";
    std::string decimals = "0\n1\n!2\n3\n18\n";
    std::string digits = "2\n!4\n18\n";
};

// A text as the system's data files hold it, given in UTF-8: the bytes of the
// code page the window reads data texts in (UTF-8 on Linux, and on Windows
// too where the programs' manifest is honoured).
std::string SystemBytes(const char* utf8);

class FormTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    void WriteData(const DataSet& set);
    // Builds the window over the data folder (start-up runs here).
    TConvertForm& Make();
    // Builds it and shows it, active, at its designed size.
    TConvertForm& MakeShown();
    void Show();

    // User gestures.
    void ClickItem(ListBox* list, int row);
    void Type(const QString& text);  // into edtNumberFrom, key by key
    void ClearInput();               // select all and delete, as a user would
    void PressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void ClickButton(QAbstractButton* button);

    std::string Caption(const QGroupBox* group) const;
    std::string Text(const QLineEdit* edit) const { return edit->text().toStdString(); }
    std::vector<std::string> Items(const ListBox* list) const;
    std::string ErrorMessages() const;

    TempDataFolder data_;
    DataSet set_;
    std::vector<MessageRequest> boxes_;
    MessageBoxFunction previousBox_;
    int beeps_ = 0;  // the platform beeps the window gave
    BeepFunction previousBeep_;
    std::unique_ptr<TConvertForm> form_;
};

}  // namespace quorvan::test
