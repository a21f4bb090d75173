// The data folder's resolution and the user's own copy of the shipped folder:
// made once, upgraded by the lay rule, never writing the shipped folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "data/Sha256.h"
#include "data/UserDataFolder.h"
#include "support/InstalledLayout.h"
#include "support/TempFolder.h"
#include "system/UserDataHome.h"

namespace quorvan::test {
namespace {

namespace fs = std::filesystem;

class UserFolder : public ::testing::Test, protected InstalledLayout {
protected:
    UserFolder() : InstalledLayout(SmallShippedSet()) {}
};

TEST(Sha256, KnownDigests) {
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: the length no longer fits the last block.
    EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    EXPECT_EQ(Sha256Hex(std::string("\0\xff\r\n", 4)), "e9489f37fb3051e9efa1dc916004d7274e7b63975e3209708947267f2393a9be");
}

TEST_F(UserFolder, PortableFolderBesideTheProgramWinsWithItsOwnPathTexts) {
    t.Write("prefix/bin/QuorvanData/Quorvan.txt", "AutoCalc = Y\n");
    const DataFolderChoice c = Resolve();
    EXPECT_EQ(c.paths.dataFolder, MakeDataPaths(Program()).dataFolder);
    EXPECT_EQ(c.paths.dataPath, (t.path() / "prefix/bin").string() + "/QuorvanData/");
    EXPECT_EQ(c.shippedFolder, "");
    EXPECT_FALSE(fs::exists(t.path() / "home"));  // nothing made for the user
    EXPECT_TRUE(KeptBackFiles(c).empty());
}

TEST_F(UserFolder, ResolutionTable) {
    enum Kind { kBeside, kUser, kShippedAsIs };
    struct Row {
        const char* name;
        bool portable;
        std::string home;
        std::string folder;
        Kind kind;
    };
    const std::string bin = (t.path() / "prefix/bin").string();
    const Row rows[] = {
        {"no folder beside: the user's", false, Home(), Home() + "/quorvan/QuorvanData", kUser},
        {"no user data home: the shipped folder as it is", false, "", Shipped().string(), kShippedAsIs},
        {"a relative home is none", false, "home", Shipped().string(), kShippedAsIs},
        {"beside the program wins", true, Home(), bin + "/QuorvanData", kBeside},
        {"beside the program wins without a home too", true, "", bin + "/QuorvanData", kBeside},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        t.Remove("prefix/bin");
        if (r.portable) t.Write("prefix/bin/QuorvanData/Dimens.txt", "");
        const DataFolderChoice c = LocateDataFolder(Program(), r.home);
        EXPECT_EQ(c.paths.dataFolder, r.folder);
        EXPECT_EQ(c.paths.unitDataPath, r.folder + "/UnitData/");
        const bool user = r.kind == kUser;
        EXPECT_EQ(c.shippedFolder, user ? Shipped().string() : "");
        EXPECT_EQ(c.stampFile, user ? Stamp().string() : "");
        EXPECT_EQ(c.paths.readOnly, r.kind == kShippedAsIs);
        if (r.kind == kUser) continue;
        // Nothing is made or written for the other two.
        const auto shipped = Marks(Shipped());
        EXPECT_TRUE(PrepareDataFolder(c));
        EXPECT_EQ(Marks(Shipped()), shipped);
        EXPECT_TRUE(KeptBackFiles(c).empty());
    }
    EXPECT_FALSE(fs::exists(t.path() / "home")) << "made only by the row with a home, which is not prepared";
    // A file named QuorvanData beside the program is no data folder.
    t.Remove("prefix/bin");
    t.Write("prefix/bin/QuorvanData", "");
    EXPECT_EQ(LocateDataFolder(Program(), Home()).paths.dataFolder, User().string());
    t.Remove("prefix/bin");

    // Nothing to make the user's folder from: the folder beside the program
    // is the one reported missing, as for a portable folder that lost its data.
    t.Remove("prefix/share");
    DataFolderChoice c = LocateDataFolder(Program(), Home());
    EXPECT_EQ(c.paths.dataPath, bin + "/QuorvanData/");
    EXPECT_EQ(c.shippedFolder, "");
    EXPECT_TRUE(PrepareDataFolder(c));
    EXPECT_FALSE(fs::exists(t.path() / "home"));
    // A user's folder without a shipped one (the package removed) is still theirs.
    WriteUser("Quorvan.txt", "AutoCalc = N\n");
    c = LocateDataFolder(Program(), Home());
    EXPECT_EQ(c.paths.dataFolder, User().string());
    EXPECT_TRUE(PrepareDataFolder(c));
    EXPECT_TRUE(KeptBackFiles(c).empty());
    EXPECT_EQ(UserFile("Quorvan.txt"), "AutoCalc = N\n");
}

// The environment variable's value for the time of one test; nullptr unsets it.
class ScopedEnv {
public:
    explicit ScopedEnv(const char* name) : name_(name) {
        const char* value = std::getenv(name);
        if (value) saved_ = value;
    }
    ~ScopedEnv() { Set(saved_ ? saved_->c_str() : nullptr); }
    void Set(const char* value) const {
        if (value)
            ::setenv(name_, value, 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST_F(UserFolder, UserDataHomeFollowsXdgDataHomeThenAUsableHome) {
    const ScopedEnv xdg("XDG_DATA_HOME"), home("HOME");
    fs::create_directories(t.path() / "user");
    const std::string user = (t.path() / "user").string();
    struct Row {
        const char* name;
        std::optional<std::string> xdg, home;
        std::string expected;
    };
    const Row rows[] = {
        {"XDG_DATA_HOME", Home(), user, Home()},
        {"XDG_DATA_HOME without HOME", Home(), std::nullopt, Home()},
        {"HOME", std::nullopt, user, user + "/.local/share"},
        {"HOME with a final slash", std::nullopt, user + "/", user + "/.local/share"},
        {"a relative XDG_DATA_HOME is ignored", "share", user, user + "/.local/share"},
        {"an empty XDG_DATA_HOME is unset", "", user, user + "/.local/share"},
        // No usable home: none, rather than a folder under "/".
        {"neither", std::nullopt, std::nullopt, ""},
        {"an empty HOME", std::nullopt, "", ""},
        {"a relative HOME", std::nullopt, "user", ""},
        {"a HOME that does not exist", std::nullopt, user + "/gone", ""},
        {"a HOME that is a file", std::nullopt, (Shipped() / "Dimens.txt").string(), ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        xdg.Set(r.xdg ? r.xdg->c_str() : nullptr);
        home.Set(r.home ? r.home->c_str() : nullptr);
        EXPECT_EQ(UserDataHome(), r.expected);
    }
    xdg.Set(Home().c_str());
    EXPECT_EQ(LocateDataFolder(Program(), UserDataHome()).paths.dataFolder, User().string());
    xdg.Set(nullptr);
    home.Set(nullptr);
    EXPECT_EQ(LocateDataFolder(Program(), UserDataHome()).paths.dataFolder, Shipped().string());
}

TEST_F(UserFolder, FirstStartMakesAByteCopyAndStampsIt) {
    Ship("UnitData/Sub/Deep.txt", std::string("\xff\0\r\n", 4));
    ::chmod((Shipped() / "Dimens.txt").c_str(), 0444);
    const DataFolderChoice c = Resolve();
    EXPECT_EQ(c.paths.dataFolder, User().string());
    EXPECT_EQ(FolderTree(User()), FolderTree(Shipped()));
    EXPECT_EQ(StampText(), StampLine("Dimens.txt") + "\n" + StampLine("Quorvan.txt") + "\n" +
                               StampLine("UnitData/Length.txt") + "\n" + StampLine("UnitData/Mass.txt") + "\n" +
                               StampLine("UnitData/Sub/Deep.txt") + "\n");
    // A read-only shipped file becomes a file the user can write (Save needs it).
    EXPECT_NE(fs::status(User() / "Dimens.txt").permissions() & fs::perms::owner_write, fs::perms::none);
    // Nothing but the folder, its stamp and the record of the comparison beside it.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(t.path() / "home/quorvan")) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"QuorvanData", "QuorvanData.laid", "QuorvanData.laid-copies",
                                               "QuorvanData.seen"}));
    // The files as laid, to carry a later Save over to a newer shipped file.
    EXPECT_EQ(FolderTree(t.path() / "home/quorvan/QuorvanData.laid-copies"), FolderTree(Shipped()));
}

TEST_F(UserFolder, UpgradeKeepsChangedRefreshesUnchangedAddsNew) {
    Resolve();
    WriteUser("Dimens.txt", "!Length\nMass ; by hand\n");  // not only what Save writes
    WriteUser("Mine.txt", "my own notes\n");      // not shipped: never touched
    // The newer shipped folder.
    Ship("Dimens.txt", "!Length\nMass\nTime\n");
    Ship("UnitData/Length.txt", "<Metre, 1\n>Foot, 3.280839895\n");
    Ship("UnitData/Time.txt", "<Second, 1\n");
    const std::string oldDimensHash = Sha256Hex("!Length\nMass\n");

    Resolve();
    EXPECT_EQ(UserFile("Dimens.txt"), "!Length\nMass ; by hand\n");
    EXPECT_EQ(UserFile("UnitData/Length.txt"), "<Metre, 1\n>Foot, 3.280839895\n");
    EXPECT_EQ(UserFile("UnitData/Time.txt"), "<Second, 1\n");
    EXPECT_EQ(UserFile("Mine.txt"), "my own notes\n");
    EXPECT_EQ(StampText(), oldDimensHash + " Dimens.txt\n" + StampLine("Quorvan.txt") + "\n" +
                               StampLine("UnitData/Length.txt") + "\n" + StampLine("UnitData/Mass.txt") + "\n" +
                               StampLine("UnitData/Time.txt") + "\n");

    // The kept file is listed for comparing, and only it.
    const std::vector<KeptFile> kept = KeptBackFiles(Resolve());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].userFile, (User() / "Dimens.txt").string());
    EXPECT_EQ(kept[0].shippedFile, (Shipped() / "Dimens.txt").string());

    // The user takes the shipped version by deleting theirs: back at the next start.
    fs::remove(User() / "Dimens.txt");
    Resolve();
    EXPECT_EQ(UserFile("Dimens.txt"), "!Length\nMass\nTime\n");
    EXPECT_TRUE(KeptBackFiles(Resolve()).empty());
}

TEST_F(UserFolder, AFileSavedWithoutANewerShippedOneIsNotListed) {
    Resolve();
    WriteUser("Dimens.txt", "Length\n!Mass\n");
    Ship("UnitData/Mass.txt", "<Gram, 1\n>Kilogram, 1E-3\n");
    EXPECT_TRUE(KeptBackFiles(Resolve()).empty());
    EXPECT_EQ(UserFile("Dimens.txt"), "Length\n!Mass\n");
    EXPECT_EQ(UserFile("UnitData/Mass.txt"), "<Gram, 1\n>Kilogram, 1E-3\n");
}

TEST_F(UserFolder, AStartWithoutAnUpgradeWritesNothing) {
    Resolve();
    WriteUser("Dimens.txt", "Length\n!Mass\n");
    fs::remove(User() / "UnitData/Mass.txt");  // the user's choice, until the next upgrade
    const auto before = Marks(t.path());
    Resolve();
    EXPECT_EQ(Marks(t.path()), before);
}

TEST_F(UserFolder, ShippedFolderIsNeverWrittenEvenWhenReadOnly) {
    ShippedReadOnly(true);
    const auto before = Marks(Shipped());
    Resolve();
    EXPECT_EQ(Marks(Shipped()), before);
    WriteUser("Dimens.txt", "Length\n!Mass\n");

    ShippedReadOnly(false);
    Ship("UnitData/Length.txt", "<Metre, 1\n>Foot, 3.280839895\n");
    ShippedReadOnly(true);
    const auto upgraded = Marks(Shipped());
    Resolve();
    EXPECT_EQ(Marks(Shipped()), upgraded);
    EXPECT_EQ(UserFile("UnitData/Length.txt"), "<Metre, 1\n>Foot, 3.280839895\n");
    EXPECT_EQ(UserFile("Dimens.txt"), "Length\n!Mass\n");
    ShippedReadOnly(false);
}

TEST_F(UserFolder, FailuresLeaveNothingThatLooksValid) {
    struct Row {
        const char* name;
        void (*arrange)(const InstalledLayout&);
        std::string reason;
    };
    const Row rows[] = {
        {"the user's quorvan folder is a file", [](const InstalledLayout& f) { f.t.Write("home/quorvan", "x"); },
         "Not a directory"},
        {"the user folder's name is taken by a file",
         [](const InstalledLayout& f) { f.t.Write("home/quorvan/QuorvanData", "x"); },
         "the name is taken by something that is not a folder"},
        {"the user data home is under a file", [](const InstalledLayout& f) { f.t.Write("home", "x"); },
         "Not a directory"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        InstalledLayout f(SmallShippedSet());
        r.arrange(f);
        const DataFolderChoice c = LocateDataFolder(f.Program(), f.Home());
        EXPECT_FALSE(PrepareDataFolder(c));
        EXPECT_EQ(c.paths.dataPath, f.Home() + "/quorvan/QuorvanData/");
        EXPECT_FALSE(fs::is_directory(f.User()));
        EXPECT_FALSE(fs::exists(f.Stamp()));
        // No half-made copy under another name either.
        if (fs::is_directory(f.t.path() / "home/quorvan"))
            for (const auto& e : fs::directory_iterator(f.t.path() / "home/quorvan"))
                EXPECT_EQ(e.path().filename(), "QuorvanData") << "left behind";

        // The resolution reads the shipped folder as it is, and says why.
        const auto shipped = Marks(f.Shipped());
        const DataFolderChoice read = f.Resolve();
        EXPECT_EQ(read.paths.dataFolder, f.Shipped().string());
        EXPECT_TRUE(read.paths.readOnly);
        EXPECT_EQ(read.shippedFolder, "");
        EXPECT_EQ(read.notice, "cannot create the data folder " + f.User().string() + " (" + r.reason +
                                   "); reading the shipped folder " + f.Shipped().string() + ", which Save cannot change");
        EXPECT_TRUE(KeptBackFiles(read).empty());
        EXPECT_EQ(Marks(f.Shipped()), shipped);
    }
}

// An upgrade that cannot be laid (here a new file's folder is a file in the
// user's folder; a full disk takes the same path) leaves the user's folder
// read as it is, and says why at each start until it is laid.
TEST_F(UserFolder, AnUpgradeThatCannotBeLaidKeepsTheUserFolderAndSaysWhy) {
    Resolve();
    WriteUser("UnitData/Sub", "in the way");
    Ship("UnitData/Sub/Deep.txt", "deep\n");
    const std::string stamp = StampText();
    for (int start = 0; start < 2; ++start) {
        const DataFolderChoice c = Resolve();
        EXPECT_EQ(c.paths.dataFolder, User().string());
        EXPECT_FALSE(c.paths.readOnly);
        EXPECT_EQ(c.notice, "cannot bring the data folder " + User().string() + " up to date with the shipped folder " +
                                Shipped().string() + " (Cannot create file " + User().string() +
                                "/UnitData/Sub/Deep.txt); reading it as it is");
        EXPECT_EQ(StampText(), stamp);
    }
    fs::remove(User() / "UnitData/Sub");
    EXPECT_EQ(Resolve().notice, "");
    EXPECT_EQ(UserFile("UnitData/Sub/Deep.txt"), "deep\n");
    EXPECT_EQ(Resolve().notice, "");
}

// At an upgrade a file that differs from the copy it was laid from only in
// what Save writes gets the newer shipped file with the user's saved choices
// put in by Save's own passes; any other change keeps the user's file.
TEST(UserFolderUpgrade, SavedChoicesAreCarriedOverToTheNewerShippedFile) {
    struct Row {
        const char* name;
        std::string rel, laid, mine, shipped;
        std::string after;  // empty: the user's file is kept as it is
        bool laidBeforeCopies = false;
    };
    const Row rows[] = {
        {"options saved", "Quorvan.txt", "AutoCalc = Y ; calc\nAutoFocus = Y\nFormat = A\nFileViewer = Notepad\n",
         "AutoCalc = N ;calc\r\nAutoFocus = Y\r\nFormat = F\r\nFileViewer = Notepad\r\n",
         "AutoCalc = Y ; calc\nAutoFocus = Y\nFormat = A\nFileViewer = Notepad\nFileEditor = Notepad\n",
         "AutoCalc = N ;calc\r\nAutoFocus = Y\r\nFormat = F\r\nFileViewer = Notepad\r\nFileEditor = Notepad\r\n"},
        {"an option edited by hand", "Quorvan.txt", "AutoCalc = Y\nFileViewer = Notepad\n",
         "AutoCalc = N\r\nFileViewer = gedit\r\n", "AutoCalc = Y\nFileViewer = Notepad\nFormat = A\n", ""},
        {"dimension saved twice", "Dimens.txt", "Length\n!Mass\n", " Length\r\n!Mass\r\n", "!Length\nMass\nTime\n",
         " Length\r\n!Mass\r\nTime\r\n"},
        {"units saved", "UnitData/Length.txt", "<Metre, 1\n>Foot, 3.28\nInch, 39.37\n",
         ">Metre, 1\r\n Foot, 3.28\r\n<Inch, 39.37\r\n", "<Metre, 1\n>Foot, 3.280839895\nInch, 39.3700787\n",
         ">Metre, 1\r\n Foot, 3.280839895\r\n<Inch, 39.3700787\r\n"},
        {"the saved unit gone from the newer file", "UnitData/Length.txt", "<Metre, 1\n>Foot, 3.28\nInch, 39.37\n",
         ">Metre, 1\r\n Foot, 3.28\r\n<Inch, 39.37\r\n", "<Metre, 1\n>Foot, 3.280839895\n",
         ">Metre, 1\r\n Foot, 3.280839895\r\n"},
        {"units saved, a factor edited by hand", "UnitData/Length.txt", "<Metre, 1\n>Foot, 3.28\nInch, 39.37\n",
         ">Metre, 1\r\n Foot, 3.2808\r\n<Inch, 39.37\r\n", "<Metre, 1\n>Foot, 3.280839895\nInch, 39.3700787\n", ""},
        {"two defaults, which no Save leaves", "Dimens.txt", "!Length\nMass\n", "!Length\r\n!Mass\r\n",
         "!Length\nMass\nTime\n", ""},
        {"a file Save never writes", "ReadMe.txt", "Read me\n", "Read me!\n", "Read me, please\n", ""},
        {"a folder laid before copies were kept", "Dimens.txt", "Length\n!Mass\n", " Length\r\n!Mass\r\n",
         "!Length\nMass\nTime\n", "", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        InstalledLayout f(SmallShippedSet());
        f.Ship(r.rel, r.laid);
        f.Resolve();
        if (r.laidBeforeCopies) fs::remove_all(f.User().parent_path() / kCopiesFolderName);
        f.WriteUser(r.rel, r.mine);
        const std::string laidLine = f.StampLine(r.rel);
        f.Ship(r.rel, r.shipped);

        const DataFolderChoice c = f.Resolve();
        const bool kept = r.after.empty();
        EXPECT_EQ(f.UserFile(r.rel), kept ? r.mine : r.after);
        EXPECT_NE(f.StampText().find((kept ? laidLine : f.StampLine(r.rel)) + "\n"), std::string::npos);
        const std::vector<KeptFile> listed = KeptBackFiles(c);
        EXPECT_EQ(listed.size(), kept ? 1u : 0u);
        EXPECT_EQ(c.keptNotice.empty(), !kept);
        if (kept) continue;

        // The next upgrade carries the choices over again, from the new copy.
        const std::string newer = r.shipped + "\n";
        f.Ship(r.rel, newer);
        f.Resolve();
        EXPECT_EQ(f.UserFile(r.rel), r.after + "\r\n") << "a blank line more";
        EXPECT_NE(f.StampText().find(f.StampLine(r.rel) + "\n"), std::string::npos);
    }
}

}  // namespace
}  // namespace quorvan::test
