// The window's start on Windows: the portable folder's data folder beside the
// program, used where it lies and never copied for the user, the program's
// own path in Windows' separators, the named mutex outside tools look for,
// and UTF-8 data texts read as UTF-8.
#include <QCoreApplication>
#include <QDir>
#include <filesystem>

#include "support/FormFixture.h"
#include "window/InstanceMutex.h"

#include <windows.h>

namespace quorvan::test {
namespace {

namespace fs = std::filesystem;

class WindowsStart : public FormTest {
protected:
    TConvertForm& MakeFromProgram(const std::string& programFile) {
        form_ = std::make_unique<TConvertForm>(TConvertForm::Setup{std::nullopt, Separators{}, programFile});
        return *form_;
    }
};

TEST_F(WindowsStart, TheDataFolderBesideTheProgramIsUsedWhereItLies) {
    const std::string program = (data_.path() / "quorvan.exe").string();
    TConvertForm& f = MakeFromProgram(program);
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
    EXPECT_EQ(f.DataFolder, program + "\\..\\QuorvanData");
    EXPECT_EQ(f.DataPath, program + "\\..\\QuorvanData\\");
    EXPECT_EQ(f.UnitDataPath, program + "\\..\\QuorvanData\\UnitData\\");
    EXPECT_EQ(Items(f.lboDimensions), (std::vector<std::string>{"Length", "Temperature", "---- more ----", "Empty",
                                                                "Missing"}));
}

TEST_F(WindowsStart, WithoutADataFolderBesideItTheLoadReportsItMissingAndCopiesNothing) {
    // An installed layout around the program, as on Linux: Windows does not
    // use it, and makes no copy of it anywhere.
    TempFolder prefix;
    fs::create_directories(prefix.path() / "bin");
    fs::create_directories(prefix.path() / "share" / "quorvan");
    fs::copy(data_.path() / "QuorvanData", prefix.path() / "share" / "quorvan" / "QuorvanData",
             fs::copy_options::recursive);
    const std::string program = (prefix.path() / "bin" / "quorvan.exe").string();
    TConvertForm& f = MakeFromProgram(program);
    EXPECT_EQ(f.DataFolder, program + "\\..\\QuorvanData");
    EXPECT_FALSE(boxes_.empty()) << "the missing data folder was not reported";
    EXPECT_EQ(f.lboDimensions->count(), 0);
    EXPECT_FALSE(fs::exists(prefix.path() / "bin" / "QuorvanData"));
}

TEST_F(WindowsStart, TheProgramsOwnPathTakesWindowsSeparators) {
    // No folder lies beside the test program: only the path matters here.
    form_ = std::make_unique<TConvertForm>(TConvertForm::Setup{std::nullopt, Separators{}, std::nullopt});
    const std::string program =
        QDir::toNativeSeparators(QCoreApplication::applicationFilePath()).toLocal8Bit().toStdString();
    ASSERT_NE(program.find('\\'), std::string::npos);
    EXPECT_EQ(form_->DataFolder, program + "\\..\\QuorvanData");
    EXPECT_EQ(form_->DataFolder.find('/'), std::string::npos) << form_->DataFolder;
}

TEST_F(WindowsStart, UnitNamesInUtf8ShowDecodedAsTheShippedFolderSpellsThem) {
    // The shipped data folder is UTF-8; the manifest makes that the program's
    // code page, whatever the system's is.
    EXPECT_EQ(GetACP(), 65001u);
    set_.length = "<Metre, 1\n>\xC3\x85ngstr\xC3\xB6m (\xC3\x85), 1E10\nDegree \xC2\xB0, 1\n";
    WriteData(set_);
    TConvertForm& f = Make();
    EXPECT_EQ(f.lboUnitsTo->item(1)->text(), QString::fromUtf8("\xC3\x85ngstr\xC3\xB6m (\xC3\x85)"));
    EXPECT_EQ(f.lboUnitsTo->item(2)->text(), QString::fromUtf8("Degree \xC2\xB0"));
    EXPECT_EQ(f.lboUnitsTo->ItemBytes(1), "\xC3\x85ngstr\xC3\xB6m (\xC3\x85)");
}

TEST_F(WindowsStart, TheNamedMutexExistsWhileTheWindowRuns) {
    Make();
    HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, kInstanceMutexName);
    EXPECT_NE(mutex, nullptr) << "OpenMutexA failed with " << GetLastError();
    if (mutex != nullptr) CloseHandle(mutex);
}

}  // namespace
}  // namespace quorvan::test
