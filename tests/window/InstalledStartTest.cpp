// The window started as an installed program: no data folder beside it, the
// shipped folder under PREFIX/share, the user's own copy under XDG_DATA_HOME.
#include <sys/stat.h>

#include <QtGlobal>
#include <filesystem>
#include <map>

#include "data/UserDataFolder.h"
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
        fs::create_directories(Shipped().parent_path());
        fs::copy(data_.path() / "QuorvanData", Shipped(), fs::copy_options::recursive);
    }
    void TearDown() override {
        ShippedReadOnly(false);
        MenuTest::TearDown();
        if (hadXdg_)
            qputenv("XDG_DATA_HOME", savedXdg_);
        else
            qunsetenv("XDG_DATA_HOME");
    }

    TConvertForm& MakeInstalled() {
        form_ = std::make_unique<TConvertForm>(
            TConvertForm::Setup{std::nullopt, Separators{}, (prefix_.path() / "bin" / "quorvan").string()});
        return *form_;
    }
    std::string Home() const { return (prefix_.path() / "home").string(); }
    fs::path Shipped() const { return prefix_.path() / "share/quorvan/QuorvanData"; }
    std::string User() const { return Home() + "/quorvan/QuorvanData"; }
    std::string UserFile(const std::string& rel) const { return prefix_.Read("home/quorvan/QuorvanData/" + rel); }

    void ShippedReadOnly(bool readOnly) const {
        if (!fs::exists(Shipped())) return;
        const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        const auto how = readOnly ? fs::perm_options::remove : fs::perm_options::add;
        fs::permissions(Shipped(), write, how);
        for (const auto& e : fs::recursive_directory_iterator(Shipped())) fs::permissions(e.path(), write, how);
    }

    // The shipped files' bytes, inodes and times: a write of any kind shows,
    // even by root, whom the read-only modes do not stop.
    std::map<std::string, std::tuple<std::string, ino_t, fs::file_time_type>> ShippedMarks() const {
        std::map<std::string, std::tuple<std::string, ino_t, fs::file_time_type>> marks;
        for (const auto& e : fs::recursive_directory_iterator(Shipped())) {
            struct stat st {};
            ::stat(e.path().c_str(), &st);
            const std::string rel = e.path().lexically_relative(Shipped()).generic_string();
            marks[rel] = {e.is_regular_file() ? prefix_.Read("share/quorvan/QuorvanData/" + rel) : "", st.st_ino,
                          fs::last_write_time(e.path())};
        }
        return marks;
    }

    TempFolder prefix_;
    QByteArray savedXdg_;
    bool hadXdg_ = false;
};

TEST_F(InstalledStart, MakesTheUserFolderAndSavesIntoItNeverIntoTheShippedOne) {
    ShippedReadOnly(true);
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
    prefix_.Write("share/quorvan/QuorvanData/UnitData/Length.txt", set_.length + "Mile, 0.000621371192237\n");
    prefix_.Write("share/quorvan/QuorvanData/UnitData/Time.txt", "<Second, 1\n>Minute, 0.0166666666666666667\n");
    prefix_.Write("share/quorvan/QuorvanData/Dimens.txt", set_.dimensions + "Time\n");

    TConvertForm& f = MakeInstalled();
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
    EXPECT_EQ(f.lboDimensions->SelectedIndex(), 1);  // the user's saved Dimens.txt is kept
    EXPECT_EQ(Items(f.lboDimensions).size(), 5u);
    EXPECT_EQ(UserFile("UnitData/Time.txt"), "<Second, 1\n>Minute, 0.0166666666666666667\n");
    ClickItem(f.lboDimensions, 0);
    EXPECT_EQ(Items(f.lboUnitsFrom).back(), "Mile");

    const std::vector<KeptFile> kept = KeptBackFiles(LocateDataFolder((prefix_.path() / "bin/quorvan").string(), Home()));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].userFile, User() + "/Dimens.txt");
}

// Nothing to make the user's folder from: the box names the folder beside the
// program, as it always did for a missing data folder.
TEST_F(InstalledStart, NoShippedCopyAndNoUserFolderIsAMissingDataFolder) {
    ShippedReadOnly(false);
    fs::remove_all(prefix_.path() / "share");

    TConvertForm& f = MakeInstalled();
    ASSERT_EQ(boxes_.size(), 1u) << ErrorMessages();
    EXPECT_EQ(boxes_[0].text.toStdString(), "Cannot open file " + (prefix_.path() / "bin").string() + "/QuorvanData/Quorvan.txt.");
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
    fs::create_directories(prefix_.path() / "bin/QuorvanData");
    fs::copy(data_.path() / "QuorvanData", prefix_.path() / "bin/QuorvanData", fs::copy_options::recursive);
    f.mnuRestartProg->trigger();
    EXPECT_EQ(boxes_.size(), 1u) << ErrorMessages();
    EXPECT_EQ(Text(f.edtNumberTo), "1000");
}

TEST_F(InstalledStart, AUserFolderThatCannotBeMadeIsAMissingDataFolder) {
    prefix_.Write("home/quorvan", "a file where the folder should be");
    TConvertForm& f = MakeInstalled();
    ASSERT_EQ(boxes_.size(), 1u) << ErrorMessages();
    EXPECT_EQ(boxes_[0].text.toStdString(), "Cannot open file " + User() + "/Quorvan.txt.");
    EXPECT_EQ(f.lboDimensions->count(), 0);
    EXPECT_EQ(prefix_.Read("home/quorvan"), "a file where the folder should be");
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
    fs::create_directories(prefix_.path() / "bin/QuorvanData");
    fs::copy(data_.path() / "QuorvanData", prefix_.path() / "bin/QuorvanData", fs::copy_options::recursive);
    TConvertForm& f = MakeInstalled();
    EXPECT_TRUE(boxes_.empty()) << ErrorMessages();
    EXPECT_EQ(f.DataFolder, (prefix_.path() / "bin").string() + "/QuorvanData");
    EXPECT_FALSE(fs::exists(Home()));
}

}  // namespace
}  // namespace quorvan::test
