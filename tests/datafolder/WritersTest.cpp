// The lay of an upgrade and the other writers of the user's folder at the
// same moment: an editor that knows nothing of the program, and Save, which
// shares the writers' lock with the lay.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/SaveDefaults.h"
#include "data/UserDataFolder.h"
#include "number/Error.h"
#include "support/InstalledLayout.h"
#include "text/DataFile.h"

namespace quorvan::test {
namespace {

namespace fs = std::filesystem;

constexpr std::chrono::milliseconds kNoWait{0};

// The writers' lock as another copy of the program holds it.
class HeldLock {
public:
    explicit HeldLock(const std::string& file) : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
        EXPECT_GE(fd_, 0);
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldLock() { ::close(fd_); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    int fd_;
};

// Whether someone holds the lock now.
bool LockedByAnother(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

class Writers : public ::testing::Test, protected InstalledLayout {
protected:
    Writers() : InstalledLayout(SmallShippedSet()) {}
    DataFolderChoice Located() const { return LocateDataFolder(Program(), Home()); }
    // The digit lists Save reads too, with the entries it marks.
    void WriteDigitLists(SaveChoices& choices) const {
        WriteUser("DecDigit.txt", "0\r\n!2\r\n");
        WriteUser("TotDigit.txt", "2\r\n!4\r\n");
        choices.decimalsEntry = "2";
        choices.digitsEntry = "4";
    }
    std::string LockFile() const { return (User().parent_path() / kLockFileName).string(); }
};

// An editor writes the user's file between the lay's look at it and its
// rename: the editor's bytes stay, the file counts as the user's.
TEST_F(Writers, AFileWrittenWhileTheLayDecidesIsKeptWithItsStampLine) {
    struct Row {
        const char* name;
        void (*write)(const fs::path& file);
    };
    const Row rows[] = {
        {"in place", [](const fs::path& file) { std::ofstream(file, std::ios::binary | std::ios::trunc) << "<Metre, 1\n>Foot, 3.3\nInch, 39.37\n"; }},
        {"renamed over it", [](const fs::path& file) { WriteFileBytes("<Metre, 1\n>Foot, 3.3\nInch, 39.37\n", file.string()); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        InstalledLayout f(SmallShippedSet());
        f.Resolve();
        const std::string laidLine = f.StampLine("UnitData/Length.txt");
        f.Ship("UnitData/Length.txt", "<Metre, 1\n>Foot, 3.280839895\n");
        f.Ship("UnitData/Mass.txt", "<Gram, 1\n>Kilogram, 1E-3\n");

        const fs::path mine = f.User() / "UnitData/Length.txt";
        const PrepareResult prepared =
            PrepareDataFolder(LocateDataFolder(f.Program(), f.Home()), [&](WritePoint& at) {
                if (at.step == WriteStep::Replace && at.path == mine.string()) r.write(mine);
                return false;
            });
        EXPECT_TRUE(prepared.ready);
        EXPECT_EQ(prepared.problem, "");
        EXPECT_EQ(f.UserFile("UnitData/Length.txt"), "<Metre, 1\n>Foot, 3.3\nInch, 39.37\n");
        EXPECT_EQ(f.UserFile("UnitData/Mass.txt"), "<Gram, 1\n>Kilogram, 1E-3\n") << "the others are laid";
        EXPECT_NE(f.StampText().find(laidLine + "\n"), std::string::npos) << "its stamp line as it was";

        const std::vector<KeptFile> kept = KeptBackFiles(f.Resolve());
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].userFile, mine.string());
        EXPECT_EQ(f.UserFile("UnitData/Length.txt"), "<Metre, 1\n>Foot, 3.3\nInch, 39.37\n");
    }
}

// Save holds the writers' lock from its first write to its end: an upgrade
// started meanwhile waits, and lays nothing when the wait runs out.
TEST_F(Writers, AnUpgradeWaitsForASaveAndLaysNothingWhileItWrites) {
    Resolve();
    ShipAsPackage("UnitData/Length.txt", "<Metre, 1\n>Foot, 3.280839895\n");
    const std::string stamp = StampText();

    SaveChoices choices;
    choices.dimensionIndex = 1;
    choices.dimensionName = "Mass";
    choices.dimensionFile = "Mass.txt";
    choices.fromUnit = "Kilogram";
    choices.toUnit = "Gram";
    WriteDigitLists(choices);
    int writes = 0;
    SaveDefaults(Located().paths, choices, [&](WritePoint& at) {
        if (at.step != WriteStep::CreateTemporary) return false;
        ++writes;
        EXPECT_TRUE(LockedByAnother(LockFile())) << at.path;
        const PrepareResult during = PrepareDataFolder(Located(), {}, kNoWait);
        EXPECT_EQ(during.problem, "another copy of the program is writing it");
        EXPECT_EQ(StampText(), stamp);
        EXPECT_EQ(UserFile("UnitData/Length.txt"), "<Metre, 1\n>Foot, 3.28\n");
        return false;
    });
    EXPECT_EQ(writes, 2);  // Dimens.txt and Mass.txt
    EXPECT_FALSE(LockedByAnother(LockFile())) << "released when Save ends";

    // The next start lays the upgrade, and keeps what Save wrote.
    const DataFolderChoice after = Resolve();
    EXPECT_EQ(after.notice, "");
    EXPECT_EQ(UserFile("UnitData/Length.txt"), "<Metre, 1\n>Foot, 3.280839895\n");
    EXPECT_EQ(UserFile("Dimens.txt"), " Length\r\n!Mass\r\n");
}

// Another writer holds the lock (a lay, another window's Save) for longer
// than Save waits: Save reports the first file it would write and writes
// nothing; a Save with nothing to write does not wait at all.
TEST_F(Writers, ASaveThatCannotTakeTheLockWritesNothing) {
    Resolve();
    const DataPaths paths = Located().paths;
    EXPECT_EQ(paths.lockFile, LockFile());
    SaveChoices choices;
    choices.dimensionIndex = 0;
    choices.dimensionName = "Length";
    choices.dimensionFile = "Length.txt";
    choices.fromUnit = "Metre";
    choices.toUnit = "Foot";
    WriteDigitLists(choices);
    WriteUser("Quorvan.txt", "AutoCalc = Y\r\n");
    const auto before = Marks(User());
    {
        const HeldLock held(LockFile());
        SaveDefaults(paths, choices, {}, kNoWait);  // the files already say all this
        choices.toUnit = "Metre";
        try {
            SaveDefaults(paths, choices, {}, kNoWait);
            ADD_FAILURE() << "saved under another writer's lock";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), ("Cannot create file " + paths.unitDataPath + "Length.txt").c_str());
        }
        EXPECT_EQ(Marks(User()), before);
    }
    SaveDefaults(paths, choices, {}, kNoWait);
    EXPECT_EQ(UserFile("UnitData/Length.txt"), "<Metre, 1\r\n Foot, 3.28\r\n");
}

// A start that cannot take the lock reads the folder as it is, says why, and
// lays the upgrade at a later start.
TEST_F(Writers, AnUpgradeThatCannotTakeTheLockIsLaidLater) {
    Resolve();
    Ship("UnitData/Length.txt", "<Metre, 1\n>Foot, 3.280839895\n");
    const std::string stamp = StampText();
    {
        const HeldLock held(LockFile());
        const PrepareResult r = PrepareDataFolder(Located(), {}, kNoWait);
        EXPECT_TRUE(r.ready);
        EXPECT_EQ(r.problem, "another copy of the program is writing it");
        EXPECT_EQ(UserFile("UnitData/Length.txt"), "<Metre, 1\n>Foot, 3.28\n");
        EXPECT_EQ(StampText(), stamp);
    }
    EXPECT_EQ(Resolve().notice, "");
    EXPECT_EQ(UserFile("UnitData/Length.txt"), "<Metre, 1\n>Foot, 3.280839895\n");
}

}  // namespace
}  // namespace quorvan::test
