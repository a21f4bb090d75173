// The window started as an installed program: no data folder beside it, the
// shipped folder under PREFIX/share, the user's own copy under XDG_DATA_HOME.
#include <sys/stat.h>

#include <QCoreApplication>
#include <QtGlobal>
#include <filesystem>
#include <map>

#include "data/UserDataFolder.h"
#include "support/InstalledLayout.h"
#include "window/MenuFixture.h"

namespace quorvan::test {
namespace {

namespace fs = std::filesystem;

class InstalledStart : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        savedXdg_ = qgetenv("XDG_DATA_HOME");
        hadXdg_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", Home().c_str());
        // The fixture's complete data set is what the package ships.
        layout_.ShipFolder(data_.path() / "QuorvanData");
    }
    void TearDown() override {
        layout_.ShippedReadOnly(false);
        MenuTest::TearDown();
        if (hadXdg_)
            qputenv("XDG_DATA_HOME", savedXdg_);
        else
            qunsetenv("XDG_DATA_HOME");
    }

    TConvertForm& MakeInstalled() {
        form_ = std::make_unique<TConvertForm>(TConvertForm::Setup{std::nullopt, Separators{}, layout_.Program()});
        return *form_;
    }
    std::string Home() const { return layout_.Home(); }
    fs::path Shipped() const { return layout_.Shipped(); }
    std::string User() const { return layout_.User().string(); }
    std::string UserFile(const std::string& rel) const { return layout_.UserFile(rel); }
    std::map<std::string, FileMark> ShippedMarks() const { return Marks(Shipped()); }

    InstalledLayout layout_;
    QByteArray savedXdg_;
    bool hadXdg_ = false;
};

TEST_F(InstalledStart, MakesTheUserFolderAndSavesIntoItNeverIntoTheShippedOne) {
    layout_.ShippedReadOnly(true);
    const auto shipped = ShippedMarks();

    TConvertForm& f = MakeInstalled();
    Show();
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
    EXPECT_EQ(f.DataFolder, User());
    EXPECT_EQ(f.DataPath, User() + "/");  // also what "Open data folder" opens
    EXPECT_EQ(Text(f.edtNumberTo), "1000");

    ClickItem(f.lboDimensions, 1);  // Temperature
    ClickMenuBar(f.mnuSaveDefaults);
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
    EXPECT_EQ(UserFile("Dimens.txt"), " Length\r\n!Temperature\r\n---- more ----\r\nEmpty\r\nMissing, NoSuchFile.txt\r\n");
    EXPECT_EQ(ShippedMarks(), shipped);

    // The next start keeps the saved file and the choice in it.
    form_.reset();
    MakeInstalled();
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
    EXPECT_EQ(form_->lboDimensions->SelectedIndex(), 1);
    EXPECT_EQ(ShippedMarks(), shipped);
}

TEST_F(InstalledStart, AnUpgradeKeepsTheSavedChoiceAndBringsTheNewUnits) {
    MakeInstalled();
    Show();
    ClickItem(form_->lboDimensions, 1);  // Temperature
    ClickMenuBar(form_->mnuSaveDefaults);
    ASSERT_EQ(UserFile("Dimens.txt"), " Length\r\n!Temperature\r\n---- more ----\r\nEmpty\r\nMissing, NoSuchFile.txt\r\n");
    form_.reset();

    // The newer package: a unit more in Length, a new dimension.
    layout_.Ship("UnitData/Length.txt", set_.length + "Mile, 0.000621371192237\n");
    layout_.Ship("UnitData/Time.txt", "<Second, 1\n>Minute, 0.0166666666666666667\n");
    layout_.Ship("Dimens.txt", set_.dimensions + "Time\n");

    TConvertForm& f = MakeInstalled();
    Show();
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
    EXPECT_EQ(f.lboDimensions->SelectedIndex(), 1);  // the user's saved choice, in the newer Dimens.txt
    EXPECT_EQ(Items(f.lboDimensions).size(), 6u);
    EXPECT_EQ(Items(f.lboDimensions).back(), "Time");
    EXPECT_EQ(UserFile("UnitData/Time.txt"), "<Second, 1\n>Minute, 0.0166666666666666667\n");
    ClickItem(f.lboDimensions, 0);
    EXPECT_EQ(Items(f.lboUnitsFrom).back(), "Mile");
    EXPECT_TRUE(KeptBackFiles(LocateDataFolder(layout_.Program(), Home())).empty());
}

// A file the user changed by hand is kept at an upgrade: the first start
// after it says so once the window is shown, and no later start again.
TEST_F(InstalledStart, AnUpgradeThatKeepsAFileSaysSoOnce) {
    MakeInstalled();
    form_.reset();
    layout_.WriteUser("UnitData/Temperature.txt", set_.temperature + "Rankine, 1.8, 459.67\n");
    layout_.Ship("UnitData/Temperature.txt", set_.temperature + "Reaumur, 0.8, 0\n");

    MakeInstalled();
    EXPECT_TRUE(boxes_.empty()) << "not before the window is shown: " << ErrorMessages();
    Show();
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(boxes_.size(), 1u) << ErrorMessages();
    EXPECT_EQ(boxes_[0].icon, MessageIcon::Information);
    EXPECT_EQ(boxes_[0].parent, form_.get());
    EXPECT_EQ(boxes_[0].text.toStdString(),
              "The upgrade kept your own version of UnitData/Temperature.txt in " + User() +
                  ", although the shipped one changed; 'quorvan-cli check' lists them beside the shipped ones to compare.");
    EXPECT_EQ(Text(form_->edtNumberTo), "1000") << "the load went on";

    form_.reset();
    MakeInstalled();
    Show();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(boxes_.size(), 1u) << ErrorMessages();
}

// Nothing to make the user's folder from: the box names the folder beside the
// program, as it always did for a missing data folder.
TEST_F(InstalledStart, NoShippedCopyAndNoUserFolderIsAMissingDataFolder) {
    fs::remove_all(layout_.t.path() / "prefix/share");

    TConvertForm& f = MakeInstalled();
    ASSERT_EQ(boxes_.size(), 1u) << ErrorMessages();
    EXPECT_EQ(boxes_[0].text.toStdString(), "Cannot open file " + layout_.Bin().string() + "/QuorvanData/Quorvan.txt.");
    EXPECT_EQ(boxes_[0].title, "Quorvan");
    // As the failure of the options file leaves it.
    EXPECT_EQ(f.lboDimensions->count(), 0);
    EXPECT_FALSE(f.edtNumberFrom->isEnabled());
    EXPECT_TRUE(f.radAuto->isChecked());
    EXPECT_TRUE(f.radAuto->isEnabled());
    EXPECT_FALSE(f.radFixed->isEnabled());
    EXPECT_FALSE(f.mnuAutoCalc->isChecked());
    EXPECT_FALSE(fs::exists(Home()));

    // The user puts a data folder there and restarts: the window works.
    fs::create_directories(layout_.Bin() / "QuorvanData");
    fs::copy(data_.path() / "QuorvanData", layout_.Bin() / "QuorvanData", fs::copy_options::recursive);
    f.mnuRestartProg->trigger();
    EXPECT_EQ(boxes_.size(), 1u) << ErrorMessages();
    EXPECT_EQ(Text(f.edtNumberTo), "1000");
}

// A home that takes no folder (here a file where it should be; a read-only or
// full home takes the same path): the shipped data is read as it is, after a
// box that says why and before the load, which a failing file still ends.
TEST_F(InstalledStart, AUserFolderThatCannotBeMadeLeavesTheShippedFolderReadAsItIs) {
    layout_.t.Write("home/quorvan", "a file where the folder should be");
    const std::string shippedDecimals = layout_.ShippedFile("DecDigit.txt");
    layout_.t.Remove("prefix/share/quorvan/QuorvanData/DecDigit.txt");
    const std::string notice = "Cannot create the data folder " + User() + " (Not a directory); reading the shipped folder " +
                               Shipped().string() + ", which Save cannot change.";

    TConvertForm& f = MakeInstalled();
    ASSERT_EQ(boxes_.size(), 2u) << ErrorMessages();
    EXPECT_EQ(boxes_[0].text.toStdString(), notice);
    EXPECT_EQ(boxes_[0].title, "Quorvan");
    EXPECT_EQ(boxes_[0].icon, MessageIcon::Information);
    EXPECT_EQ(boxes_[1].text.toStdString(), "Cannot open file " + Shipped().string() + "/DecDigit.txt.");
    EXPECT_EQ(f.DataFolder, Shipped().string());
    EXPECT_EQ(f.lboDimensions->count(), 5);

    // Restart program says nothing more; the whole shipped data loads.
    layout_.Ship("DecDigit.txt", shippedDecimals);
    const auto complete = ShippedMarks();
    f.mnuRestartProg->trigger();
    EXPECT_EQ(boxes_.size(), 2u) << ErrorMessages();
    Show();
    EXPECT_EQ(Text(f.edtNumberTo), "1000");

    // Save writes nothing there, as without a home.
    ClickItem(f.lboDimensions, 1);  // Temperature
    ClickMenuBar(f.mnuSaveDefaults);
    ASSERT_EQ(boxes_.size(), 3u) << ErrorMessages();
    EXPECT_EQ(boxes_[2].text.toStdString(), "Cannot create file " + Shipped().string() + "/Dimens.txt.");
    EXPECT_EQ(ShippedMarks(), complete);
    EXPECT_EQ(layout_.t.Read("home/quorvan"), "a file where the folder should be");
}

TEST_F(InstalledStart, WithoutAHomeTheShippedFolderIsReadAsItIsAndNeverSaved) {
    struct HomeUnset {
        QByteArray saved = qgetenv("HOME");
        bool had = qEnvironmentVariableIsSet("HOME");
        HomeUnset() { qunsetenv("HOME"); }
        ~HomeUnset() {
            if (had) qputenv("HOME", saved);
        }
    } homeUnset;
    qunsetenv("XDG_DATA_HOME");  // put back by TearDown
    const auto shipped = ShippedMarks();

    TConvertForm& f = MakeInstalled();
    Show();
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
    EXPECT_EQ(f.DataFolder, Shipped().string());
    EXPECT_EQ(Text(f.edtNumberTo), "1000");

    // Even root, whom no permission stops, saves nothing there.
    ClickItem(f.lboDimensions, 1);  // Temperature
    ClickMenuBar(f.mnuSaveDefaults);
    ASSERT_EQ(boxes_.size(), 1u) << ErrorMessages();
    EXPECT_EQ(boxes_[0].text.toStdString(), "Cannot create file " + Shipped().string() + "/Dimens.txt.");
    EXPECT_EQ(ShippedMarks(), shipped);
    EXPECT_FALSE(fs::exists(Home()));
}

TEST_F(InstalledStart, AFolderBesideTheProgramStillWins) {
    fs::create_directories(layout_.Bin() / "QuorvanData");
    fs::copy(data_.path() / "QuorvanData", layout_.Bin() / "QuorvanData", fs::copy_options::recursive);
    TConvertForm& f = MakeInstalled();
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
    EXPECT_EQ(f.DataFolder, layout_.Bin().string() + "/QuorvanData");
    EXPECT_FALSE(fs::exists(Home()));
}

}  // namespace
}  // namespace quorvan::test
