// The user's folder written as safely as Save writes a data file: a first copy
// and an upgrade killed at every write step leave the old state or the new
// one, never a file that the next start takes for the user's own; a named
// pipe in the user's folder is skipped, not waited on; and a start with
// nothing newer reads nothing but the stamp and the record.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/Sha256.h"
#include "data/UserDataFolder.h"
#include "support/InstalledLayout.h"
#include "text/DataFile.h"

namespace quorvan::test {
namespace {

namespace fs = std::filesystem;

// Turns a start that waits for ever into a failure; never reached otherwise.
constexpr unsigned kHangBoundSeconds = 120;

// Runs `body` in a child process; returns its wait status.
int InChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(kHangBoundSeconds);
        int code = 2;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) ADD_FAILURE() << "fork or wait failed";
    return status;
}

bool Killed(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

// PrepareDataFolder in a child killed at the `killAt`-th call of the write
// seam. Returns whether the kill came (else it ran to its end).
bool PrepareAndKill(const InstalledLayout& f, int killAt) {
    const int status = InChild([&] {
        int step = 0;
        PrepareDataFolder(LocateDataFolder(f.Program(), f.Home()), [&](WritePoint&) {
            if (++step == killAt) ::raise(SIGKILL);
            return false;
        });
        return 0;
    });
    EXPECT_TRUE(Killed(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "status " << status;
    return Killed(status);
}

bool IsTemporary(const std::string& name) {
    return name[0] == '.' && name.find(std::string(kTemporaryInfix)) != std::string::npos;
}

// The names in a folder that are not the given ones.
std::vector<std::string> Others(const fs::path& folder, const std::set<std::string>& expected) {
    std::vector<std::string> others;
    for (const auto& e : fs::directory_iterator(folder))
        if (!expected.count(e.path().filename().string())) others.push_back(e.path().filename().string());
    return others;
}

const std::set<std::string> kBeside = {"QuorvanData",      "QuorvanData.laid",        "QuorvanData.seen",
                                       "QuorvanData.lock", "QuorvanData.laid-copies", "QuorvanData.told"};

class UserFolderKilled : public ::testing::Test {
protected:
    // Hundreds of starts, each flushing files to disk: in memory where the
    // system has such a folder (a kill loses no written data either way).
    static void SetUpTestSuite() {
        std::error_code ec;
        if (fs::is_directory("/dev/shm", ec)) ::setenv("TMPDIR", "/dev/shm", 1);
    }
};

TEST_F(UserFolderKilled, FirstCopyAtEveryWriteStep) {
    int kills = 0;
    for (int killAt = 1; killAt < 500; ++killAt) {
        const std::string trial = "kill at " + std::to_string(killAt);
        InstalledLayout f(SmallShippedSet());
        f.Ship("UnitData/Sub/Deep.txt", std::string("\xff\0\r\n", 4));
        const auto shipped = FolderTree(f.Shipped());
        if (!PrepareAndKill(f, killAt)) break;
        ++kills;

        // No folder, or the whole copy: a half-made one lies hidden beside it.
        if (fs::exists(f.User())) ASSERT_EQ(FolderTree(f.User()), shipped) << trial;
        for (const std::string& name : Others(f.User().parent_path(), kBeside))
            ASSERT_TRUE(IsTemporary(name)) << trial << ": " << name;

        // The next start finishes the copy, stamps every file as the shipped
        // one, and clears what the kill left.
        const DataFolderChoice c = f.Resolve();
        ASSERT_EQ(FolderTree(f.User()), shipped) << trial;
        std::string stamp;
        for (const auto& [rel, bytes] : shipped) stamp += Sha256Hex(bytes) + " " + rel + "\n";
        ASSERT_EQ(f.StampText(), stamp) << trial;
        ASSERT_EQ(Others(f.User().parent_path(), kBeside), std::vector<std::string>{}) << trial;
        ASSERT_TRUE(KeptBackFiles(c).empty()) << trial;
    }
    // Each of five files: create, write, flush, rename; then the folder and
    // the two records beside it.
    EXPECT_GE(kills, 5 * 4 + 3 + 2 * 4);
}

TEST_F(UserFolderKilled, UpgradeAtEveryWriteStep) {
    int kills = 0;
    for (int killAt = 1; killAt < 500; ++killAt) {
        const std::string trial = "kill at " + std::to_string(killAt);
        InstalledLayout f(SmallShippedSet());
        f.Resolve();
        f.WriteUser("Dimens.txt", "!Length\nMass ; by hand\n");
        f.WriteUser("UnitData/Mass.txt", "<Gram, 1\r\n Kilogram, 0.001\r\n");  // as Save leaves it
        f.WriteUser("Mine.txt", "my own notes\n");
        const std::string oldDimensHash = Sha256Hex("!Length\nMass\n");
        f.Ship("Dimens.txt", "!Length\nMass\nTime\n");
        f.Ship("UnitData/Length.txt", "<Metre, 1\n>Foot, 3.280839895\n");
        f.Ship("UnitData/Mass.txt", "<Gram, 1\n>Kilogram, 1E-3\nTonne, 1E-6\n");
        f.Ship("UnitData/Time.txt", "<Second, 1\n");
        f.Ship("UnitData/Sub/Deep.txt", "deep\n");
        const auto before = FolderTree(f.User());
        const std::string stampBefore = f.StampText();
        auto after = before;
        after["UnitData/Length.txt"] = "<Metre, 1\n>Foot, 3.280839895\n";
        after["UnitData/Mass.txt"] = "<Gram, 1\r\n Kilogram, 1E-3\r\nTonne, 1E-6\r\n";  // the choices carried over
        after["UnitData/Time.txt"] = "<Second, 1\n";
        after["UnitData/Sub/Deep.txt"] = "deep\n";
        const std::string stampAfter = oldDimensHash + " Dimens.txt\n" + f.StampLine("Quorvan.txt") + "\n" +
                                       f.StampLine("UnitData/Length.txt") + "\n" + f.StampLine("UnitData/Mass.txt") +
                                       "\n" + f.StampLine("UnitData/Sub/Deep.txt") + "\n" +
                                       f.StampLine("UnitData/Time.txt") + "\n";
        auto copiesAfter = FolderTree(f.Shipped());
        copiesAfter["Dimens.txt"] = "!Length\nMass\n";  // kept: its copy is the one it was laid from

        if (!PrepareAndKill(f, killAt)) break;
        ++kills;

        // Each file old or new, whole; the stamp too; only hidden temporaries besides.
        const auto now = FolderTree(f.User());
        for (const auto& [rel, bytes] : now) {
            if (IsTemporary(fs::path(rel).filename().string())) continue;
            const auto old = before.find(rel);
            ASSERT_TRUE((old != before.end() && bytes == old->second) || bytes == after.at(rel)) << trial << ": " << rel;
        }
        ASSERT_TRUE(f.StampText() == stampBefore || f.StampText() == stampAfter) << trial;

        // The next start finishes the upgrade: only the file the user edited
        // by hand is kept, and the user is told of it unless the note says
        // the killed start got as far as telling.
        const bool told = f.t.Exists("home/quorvan/QuorvanData.told") &&
                          f.t.Read("home/quorvan/QuorvanData.told") == f.StampLine("Dimens.txt") + "\n";
        const DataFolderChoice c = f.Resolve();
        ASSERT_EQ(c.keptNotice.empty(), told) << trial;
        ASSERT_EQ(FolderTree(f.User()), after) << trial;
        ASSERT_EQ(f.StampText(), stampAfter) << trial;
        ASSERT_EQ(FolderTree(f.User().parent_path() / kCopiesFolderName), copiesAfter) << trial;
        ASSERT_EQ(Others(f.User().parent_path(), kBeside), std::vector<std::string>{}) << trial;
        const std::vector<KeptFile> kept = KeptBackFiles(c);
        ASSERT_EQ(kept.size(), 1u) << trial;
        ASSERT_EQ(kept[0].userFile, (f.User() / "Dimens.txt").string()) << trial;
        ASSERT_EQ(f.t.Read("home/quorvan/QuorvanData.told"), f.StampLine("Dimens.txt") + "\n") << trial;
    }
    // Four files written (a refresh, a carried file and two new ones), their
    // copies, the stamp, the note and the record.
    EXPECT_GE(kills, 5 * 4 + 4 * 4);
}

TEST(UserFolderHostile, NamedPipeUnderAShippedNameIsSkippedNotWaitedFor) {
    InstalledLayout f(SmallShippedSet());
    f.Resolve();
    fs::remove(f.User() / "Dimens.txt");
    ASSERT_EQ(::mkfifo((f.User() / "Dimens.txt").c_str(), 0600), 0);
    const std::string laidDimens = f.StampLine("Dimens.txt");
    f.Ship("Dimens.txt", "!Length\nMass\nTime\n");
    f.Ship("UnitData/Length.txt", "<Metre, 1\n>Foot, 3.280839895\n");

    // The start and the check of kept files, as the window and the CLI run them.
    const int status = InChild([&] {
        const DataFolderChoice c = f.Resolve();
        return KeptBackFiles(c).empty() ? 0 : 3;
    });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << " (14: waited on the pipe)";
    struct stat st {};
    ASSERT_EQ(::lstat((f.User() / "Dimens.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "left as the user made it";
    EXPECT_EQ(f.UserFile("UnitData/Length.txt"), "<Metre, 1\n>Foot, 3.280839895\n") << "the others are laid";
    EXPECT_EQ(f.StampText().substr(0, laidDimens.size() + 1), laidDimens + "\n") << "its old stamp line is kept";

    // The lay reports it.
    const int reported = InChild([&] {
        const LayReport r = LayDataFolder(f.Shipped().string(), f.User().string(), f.Stamp().string());
        return r.skipped == std::vector<std::string>{"Dimens.txt"} && r.kept.empty() ? 0 : 3;
    });
    EXPECT_TRUE(WIFEXITED(reported) && WEXITSTATUS(reported) == 0) << "status " << reported;
}

// The kernel's account of every file opened, written, made or removed in the
// watched folders: what a start did, with no clock involved.
class FileEvents {
public:
    explicit FileEvents(const std::vector<fs::path>& roots) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        for (const fs::path& root : roots) {
            Watch(root);
            for (const auto& e : fs::recursive_directory_iterator(root))
                if (e.is_directory()) Watch(e.path());
        }
    }
    ~FileEvents() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool Works() const { return fd_ >= 0 && watched_; }

    // "<file>: <what>" for each event on a file (not a folder) since, but for
    // reading the files in `readable`.
    std::vector<std::string> Seen(const std::set<fs::path>& readable) {
        std::vector<std::string> seen;
        alignas(inotify_event) char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                if ((e->mask & (IN_ISDIR | IN_IGNORED)) || e->len == 0) continue;
                const fs::path file = folders_[e->wd] / e->name;
                const bool reading = !(e->mask & ~(IN_OPEN | IN_ACCESS | IN_CLOSE_NOWRITE));
                if (reading && readable.count(file)) continue;
                seen.push_back(file.string() + ": " + Describe(e->mask));
            }
        }
        return seen;
    }

private:
    void Watch(const fs::path& folder) {
        const int wd = ::inotify_add_watch(fd_, folder.c_str(), IN_ALL_EVENTS);
        if (wd < 0) {
            watched_ = false;
            return;
        }
        folders_[wd] = folder;
    }
    static std::string Describe(uint32_t mask) {
        std::string what;
        const std::pair<uint32_t, const char*> names[] = {
            {IN_OPEN, "open"},          {IN_ACCESS, "read"},           {IN_CLOSE_NOWRITE, "close"},
            {IN_MODIFY, "write"},       {IN_CLOSE_WRITE, "close written"}, {IN_CREATE, "create"},
            {IN_DELETE, "delete"},      {IN_MOVED_FROM, "rename"},     {IN_MOVED_TO, "rename to"},
            {IN_ATTRIB, "attributes"}};
        for (const auto& [bit, name] : names)
            if (mask & bit) what += std::string(what.empty() ? "" : " ") + name;
        return what;
    }

    int fd_;
    bool watched_ = true;
    std::map<int, fs::path> folders_;
};

class UserFolderStart : public ::testing::Test, protected InstalledLayout {
protected:
    UserFolderStart() : InstalledLayout(SmallShippedSet()) {}
    // What one start does to the shipped folder, the user's and the two records.
    std::vector<std::string> FilesTouchedByAStart() {
        FileEvents events({Shipped(), User(), User().parent_path()});
        EXPECT_TRUE(events.Works());
        Resolve();
        return events.Seen({Stamp(), User().parent_path() / kSeenFileName});
    }
    const std::vector<std::string> none;
};

TEST_F(UserFolderStart, WithNothingNewerReadsOnlyTheStampAndTheRecord) {
    AgeShipped();
    Resolve();
    EXPECT_EQ(FilesTouchedByAStart(), none) << "the start after the first copy";

    // The user's own changes, without an upgrade: still nothing to compare.
    WriteUser("Dimens.txt", "!Length\nMass ; by hand\n");
    fs::remove(User() / "UnitData/Mass.txt");
    EXPECT_EQ(FilesTouchedByAStart(), none) << "after the user's changes";

    // An upgrade that keeps the user's Dimens.txt is laid once...
    ShipAsPackage("Dimens.txt", "!Length\nMass\nTime\n");
    ShipAsPackage("UnitData/Length.txt", "<Metre, 1\n>Foot, 3.280839895\n");
    EXPECT_NE(FilesTouchedByAStart(), none);
    EXPECT_EQ(UserFile("UnitData/Length.txt"), "<Metre, 1\n>Foot, 3.280839895\n");
    EXPECT_EQ(UserFile("Dimens.txt"), "!Length\nMass ; by hand\n");
    // ...and the kept file does not bring the comparison back at every start.
    EXPECT_EQ(FilesTouchedByAStart(), none) << "after an upgrade that kept a file";
    EXPECT_EQ(FilesTouchedByAStart(), none);

    // The user deletes the kept file to take the shipped one: the next start
    // brings it, and the one after reads nothing again.
    fs::remove(User() / "Dimens.txt");
    Resolve();
    EXPECT_EQ(UserFile("Dimens.txt"), "!Length\nMass\nTime\n");
    EXPECT_EQ(FilesTouchedByAStart(), none) << "after the kept file was taken back";

    // A newer shipped file is still seen, even one with the old one's size and time.
    ShipAsPackage("UnitData/Length.txt", "<Metre, 1\n>Foot, 3.280839896\n");
    Resolve();
    EXPECT_EQ(UserFile("UnitData/Length.txt"), "<Metre, 1\n>Foot, 3.280839896\n");
}

TEST_F(UserFolderStart, AShippedFileRewrittenInPlaceRightAfterAStartIsSeen) {
    // The same size, the same file, and maybe the same clock tick as the
    // start before: not to be taken for unchanged.
    Resolve();
    Ship("UnitData/Length.txt", "<Metre, 1\n>Foot, 3.29\n");
    Resolve();
    EXPECT_EQ(UserFile("UnitData/Length.txt"), "<Metre, 1\n>Foot, 3.29\n");
}

}  // namespace
}  // namespace quorvan::test
