// The Customise and Help menus as a user meets them. The file viewer and
// editor are a stand-in that records its arguments and exits at once, so no
// test opens a real editor, viewer or file browser.
#include <QLineEdit>
#include <QStringList>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "MenuFixture.h"
#include "support/ArgvRecord.h"

namespace quorvan::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMissingProgram = "quorvan-no-such-program";

class CustomiseMenu : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        record_ = (tools_.path() / "record").string();
        qputenv("QUORVAN_ARGV_RECORD", QByteArray::fromStdString(record_));
    }
    void TearDown() override {
        MenuTest::TearDown();
        qunsetenv("QUORVAN_ARGV_RECORD");
    }

    // The options file naming the viewer and the editor.
    void UsePrograms(const std::string& viewer, const std::string& editor) {
        set_.options = "AutoCalc = Y\nFileViewer = " + viewer + "\nFileEditor = " + editor + "\n";
    }

    // The window over a data folder whose path holds blanks, as under
    // "Program Files".
    TConvertForm& MakeInFolderWithBlanks() {
        const std::string root = "My Quorvan Data/QuorvanData/";
        spaced_.Write(root + "Quorvan.txt", set_.options);
        spaced_.Write(root + "Dimens.txt", set_.dimensions);
        spaced_.Write(root + "UnitData/Length.txt", set_.length);
        spaced_.Write(root + "UnitData/Temperature.txt", set_.temperature);
        spaced_.Write(root + "UnitData/Empty.txt", set_.empty);
        spaced_.Write(root + "DecDigit.txt", set_.decimals);
        spaced_.Write(root + "TotDigit.txt", set_.digits);
        form_ = std::make_unique<TConvertForm>(
            TConvertForm::Setup{DataPathsForFolder((spaced_.path() / "My Quorvan Data" / "QuorvanData").string()),
                                Separators{}});
        Show();
        return *form_;
    }

    // The arguments the stand-in was started with, once it has run. The wait
    // has no bearing on the outcome: it only turns a stand-in that never runs
    // into a failure instead of a hang, far beyond any slow machine's start.
    // That a gesture starts nothing is shown without waiting: there the
    // programs are missing, and any attempt to start one shows its box at once.
    std::optional<std::vector<std::string>> Recorded() { return test::TakeArgvRecord(record_); }

    const std::string recorder_ = QUORVAN_ARGV_RECORDER;
    TempFolder tools_;
    TempFolder spaced_;
    std::string record_;
};

enum class Program { Viewer, Editor };

class FileCommand;

struct FileCommandRow {
    const char* name;
    Program program;
    std::function<void(FileCommand&, TConvertForm&)> choose;
    const char* file;  // in the data folder, or in its unit folder when unitFile
    bool unitFile = false;
};

class FileCommand : public CustomiseMenu, public ::testing::WithParamInterface<FileCommandRow> {
public:
    using MenuTest::Choose;
    using MenuTest::ClickItem;
    void Unlock() { Choose(form_->mnuCustomise, form_->mnuUnlock); }
    void DoubleClick(ListBox* list, int row) {
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }
};

TEST_P(FileCommand, StartsItsProgramWithThePathAsOneArgument) {
    const FileCommandRow& row = GetParam();
    // The other program is missing: using it would show a box instead.
    if (row.program == Program::Viewer) {
        UsePrograms(recorder_, kMissingProgram);
    } else {
        UsePrograms(kMissingProgram, recorder_);
    }
    TConvertForm& f = MakeInFolderWithBlanks();
    row.choose(*this, f);
    const auto args = Recorded();
    ASSERT_TRUE(args.has_value()) << ErrorMessages();
    EXPECT_EQ(*args, std::vector<std::string>{(row.unitFile ? f.UnitDataPath : f.DataPath) + row.file});
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
}

const FileCommandRow kFileCommands[] = {
    {"StartupOptions", Program::Editor,
     [](FileCommand& t, TConvertForm& f) { t.Choose(f.mnuCustomise, f.mnuEditOptions); },
     "Quorvan.txt"},
    {"DecimalsList", Program::Editor,
     [](FileCommand& t, TConvertForm& f) {
         t.Choose(f.mnuCustomise, f.mnuEditDecimalslist);
     },
     "DecDigit.txt"},
    {"DigitsList", Program::Editor,
     [](FileCommand& t, TConvertForm& f) { t.Choose(f.mnuCustomise, f.mnuEditTotDigList); },
     "TotDigit.txt"},
    {"DimensionsList", Program::Editor,
     [](FileCommand& t, TConvertForm& f) { t.Choose(f.mnuCustomise, f.mnuEditDimList); },
     "Dimens.txt"},
    {"UnitsListOfTheSelectedDimension", Program::Editor,
     [](FileCommand& t, TConvertForm& f) {
         t.Unlock();
         t.ClickItem(f.lboDimensions, 1);
         t.Choose(f.mnuCustomise, f.mnuEditUnitsList);
     },
     "Temperature.txt", true},
    {"DoubleClickOnADimensionWhileUnlocked", Program::Editor,
     [](FileCommand& t, TConvertForm& f) {
         t.Unlock();
         t.DoubleClick(f.lboDimensions, 1);
     },
     "Temperature.txt", true},
    {"ReadMe", Program::Viewer,
     [](FileCommand& t, TConvertForm& f) { t.Choose(f.mnuHelp, f.mnuViewReadMe); },
     "ReadMe.txt"},  // there is no such file: the viewer deals with that
    {"UnitInfo", Program::Viewer,
     [](FileCommand& t, TConvertForm& f) { t.Choose(f.mnuHelp, f.mnuViewUnitInfo); },
     "UnitInfo.txt"},
};

INSTANTIATE_TEST_SUITE_P(Rows, FileCommand, ::testing::ValuesIn(kFileCommands),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomiseMenu, AProgramThatCannotBeStartedShowsItsBox) {
    UsePrograms(kMissingProgram, kMissingProgram);
    WriteData(set_);
    TConvertForm& f = MakeShown();
    Choose(f.mnuCustomise, f.mnuEditDimList);
    Choose(f.mnuHelp, f.mnuViewReadMe);
    ASSERT_EQ(boxes_.size(), 2u);
    // The message's blank line, in the platform's line breaks (a Windows
    // message box shows CR LF as one).
#ifdef _WIN32
    const std::string tail = std::string(kMissingProgram) + "\r\n\r\n";
#else
    const std::string tail = std::string(kMissingProgram) + "\n\n";
#endif
    EXPECT_EQ(boxes_[0].icon, MessageIcon::Error);
    EXPECT_EQ(boxes_[0].title, "Edit file");
    EXPECT_EQ(boxes_[0].text.toStdString(), "Error 2 trying to run file editor program: " + tail +
                                                "The editor program is defined in the master options file Quorvan.txt");
    EXPECT_EQ(boxes_[1].icon, MessageIcon::Error);
    EXPECT_EQ(boxes_[1].title, "View file");
    EXPECT_EQ(boxes_[1].text.toStdString(), "Error 2 trying to run file viewer program: " + tail +
                                                "The viewer program is defined in the master options file Quorvan.txt");
}

TEST_F(CustomiseMenu, TheUnitsListIsLockedAtEveryStartAndTheLockSurvivesRestart) {
    UsePrograms(kMissingProgram, kMissingProgram);  // an attempt to start the editor would show its box
    WriteData(set_);
    TConvertForm& f = MakeShown();
    EXPECT_FALSE(f.mnuUnlock->isChecked());
    EXPECT_FALSE(f.mnuEditUnitsList->isEnabled());
    const QRect item = f.lboDimensions->visualItemRect(f.lboDimensions->item(0));
    QTest::mouseDClick(f.lboDimensions->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    EXPECT_TRUE(boxes_.empty()) << "locked, yet the editor was started: " << ErrorMessages();

    Choose(f.mnuCustomise, f.mnuUnlock);
    EXPECT_TRUE(f.mnuUnlock->isChecked());
    EXPECT_TRUE(f.mnuEditUnitsList->isEnabled());
    UsePrograms(kMissingProgram, recorder_);  // the restart reads the options again
    WriteData(set_);
    Choose(f.mnuCustomise, f.mnuRestartProg);
    EXPECT_TRUE(f.mnuUnlock->isChecked());
    EXPECT_TRUE(f.mnuEditUnitsList->isEnabled());
    EXPECT_EQ(f.mnuEditUnitsList->text(), "&Units: Length");
    Choose(f.mnuCustomise, f.mnuEditUnitsList);
    EXPECT_EQ(Recorded(), std::vector<std::string>{f.UnitDataPath + "Length.txt"});

    Choose(f.mnuCustomise, f.mnuUnlock);
    EXPECT_FALSE(f.mnuUnlock->isChecked());
    EXPECT_FALSE(f.mnuEditUnitsList->isEnabled());
    UsePrograms(kMissingProgram, kMissingProgram);
    WriteData(set_);
    Choose(f.mnuCustomise, f.mnuRestartProg);
    EXPECT_FALSE(f.mnuUnlock->isChecked()) << "locked again, the lock survives a restart too";
    QTest::mouseDClick(f.lboDimensions->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    EXPECT_TRUE(boxes_.empty()) << "locked, yet the editor was started: " << ErrorMessages();

    Make();  // a new start is locked again
    EXPECT_FALSE(form_->mnuUnlock->isChecked());
    EXPECT_FALSE(form_->mnuEditUnitsList->isEnabled());
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
}

struct WarningRow {
    const char* name;
    const char* dimensions;
    int select;  // -1: nothing to select
    bool doubleClick;
    const char* text;
};

class UnitsWarning : public CustomiseMenu, public ::testing::WithParamInterface<WarningRow> {};

TEST_P(UnitsWarning, IsShownAndNothingStarts) {
    const WarningRow& row = GetParam();
    UsePrograms(kMissingProgram, kMissingProgram);  // an attempt to start one would show a second box
    set_.dimensions = row.dimensions;
    WriteData(set_);
    TConvertForm& f = MakeShown();
    Choose(f.mnuCustomise, f.mnuUnlock);
    if (row.select >= 0) {
        const QRect item = f.lboDimensions->visualItemRect(f.lboDimensions->item(row.select));
        if (row.doubleClick) {
            QTest::mouseDClick(f.lboDimensions->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
        } else {
            ClickItem(f.lboDimensions, row.select);
        }
    }
    if (!row.doubleClick) Choose(f.mnuCustomise, f.mnuEditUnitsList);
    ASSERT_EQ(boxes_.size(), 1u) << ErrorMessages();
    EXPECT_EQ(boxes_[0].icon, MessageIcon::Warning);
    EXPECT_EQ(boxes_[0].title, "Customise Units");
    EXPECT_EQ(boxes_[0].text, row.text);
}

const WarningRow kWarnings[] = {
    {"SeparatorChosenFromTheMenu", "!Length\n---- more ----\n", 1, false, "Please select a valid dimension name first"},
    {"SeparatorDoubleClicked", "!Length\n---- more ----\n", 1, true, "Please select a valid dimension name first"},
    {"EmptyDimensionList", "; none yet\n", -1, false, "Please select a dimension first"},
};

INSTANTIATE_TEST_SUITE_P(Rows, UnitsWarning, ::testing::ValuesIn(kWarnings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomiseMenu, OpenDataFolderFollowsTheFolderEachTimeTheMenuOpens) {
    TConvertForm& f = MakeShown();
    const fs::path folder = f.DataFolder;
    const fs::path away = data_.path() / "Elsewhere";
    auto enabledWhenOpened = [&] {
        EXPECT_TRUE(OpenMenu(f.mnuCustomise));
        const bool enabled = f.mnuExploreData->isEnabled();
        CloseMenu(f.mnuCustomise);
        return enabled;
    };
    EXPECT_TRUE(enabledWhenOpened());
    fs::rename(folder, away);
    EXPECT_FALSE(enabledWhenOpened());
    fs::rename(away, folder);
    EXPECT_TRUE(enabledWhenOpened());
    // A plain file of that name is no folder.
    fs::rename(folder, away);
    data_.Write("QuorvanData", "not a folder");
    EXPECT_FALSE(enabledWhenOpened());
}

TEST_F(CustomiseMenu, ProgramInformation) {
    TConvertForm& f = MakeShown();
    Choose(f.mnuHelp, f.mnuHelpAbout);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].icon, MessageIcon::Information);
    EXPECT_EQ(boxes_[0].title, "Program Information");
    EXPECT_EQ(boxes_[0].text, JoinMessageLines({"Quorvan V2.04", "Quorvan unit converter for engineers",
                                                "Copyright (C) 2026 the Quorvan developers", "",
                                                "https://quorvan.example/"}));
#ifndef _WIN32
    EXPECT_EQ(boxes_[0].text.count(QLatin1Char('\n')), 4);
    EXPECT_FALSE(boxes_[0].text.endsWith(QLatin1Char('\n')));
#endif
}

}  // namespace
}  // namespace quorvan::test
