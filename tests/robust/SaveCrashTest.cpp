// Save killed with SIGKILL at every step of its writes, and at random steps
// and after a random number of bytes inside a random file's write: every data
// file is afterwards either its old or its new version, whole, and the files
// are replaced in Save's order; what an interrupted write leaves behind is a
// hidden temporary that no reader opens, and the next Save removes it. The
// seam decides every kill, so no outcome depends on the machine's speed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string_view>

#include "data/SaveDefaults.h"
#include "data/UnitData.h"
#include "number/Error.h"
#include "support/TempDataFolder.h"
#include "text/DataFile.h"

namespace quorvan::test {
namespace {

namespace fs = std::filesystem;

// A fork under the sanitizers copies their huge shadow mappings: fewer rounds there.
#ifdef QUORVAN_ROBUST_SMALL
constexpr int kStepRounds = 1;
constexpr int kRandomTrials = 60;
constexpr int kWriterRounds = 100;  // saves of each of two writers at the same time
#else
constexpr int kStepRounds = 3;
constexpr int kRandomTrials = 200;
constexpr int kWriterRounds = 300;
#endif

// In Save's order.
const std::vector<std::string> kFiles = {"Quorvan.txt", "Dimens.txt", "DecDigit.txt", "TotDigit.txt", "UnitData/Mass.txt"};

std::map<std::string, std::string> OldVersions() {
    // The unit file is large, so that its write comes in many pieces.
    std::string mass = "; mass\r\n<gram, 1\r\n>kilogram, 1E-3\r\ntonne, 1E-6\r\n";
    for (int i = 0; i < 10000; ++i) mass += "; a comment line that only makes the file larger " + std::to_string(i) + "\r\n";
    return {
        {"Quorvan.txt", "AutoCalc = N ; recalc while typing\r\nAutoFocus = N\r\nFormat = A\r\n"},
        {"Dimens.txt", "!Length\r\nMass\r\n"},
        {"DecDigit.txt", "0\r\n!2\r\n4\r\n"},
        {"TotDigit.txt", "!4\r\n8\r\n"},
        {"UnitData/Mass.txt", mass},
    };
}

SaveChoices NewChoices() {
    SaveChoices c;
    c.autoCalc = true;
    c.autoFocus = true;
    c.format = FormatMode::Fixed;
    c.dimensionIndex = 1;
    c.dimensionName = "Mass";
    c.dimensionFile = "Mass.txt";
    c.decimalsEntry = "4";
    c.digitsEntry = "8";
    // Not the unit that carries the To mark now: a line holds one mark, and
    // such a From unit gets its mark only at the Save after.
    c.fromUnit = "tonne";
    c.toUnit = "gram";
    return c;
}

class SaveCrash : public ::testing::Test {
protected:
    // Hundreds of Saves, each flushing five files to disk: in memory where
    // the system has such a folder (a kill loses no written data either way).
    static void SetUpTestSuite() {
        std::error_code ec;
        if (fs::is_directory("/dev/shm", ec)) ::setenv("TMPDIR", "/dev/shm", 1);
    }

    void SetUp() override {
        old_ = OldVersions();
        Restore();
        SaveDefaults(data_.paths(), NewChoices());
        for (const auto& f : kFiles) {
            new_[f] = data_.ReadData(f);
            ASSERT_NE(new_[f], old_[f]) << f << " must change for the test to mean anything";
        }
        Restore();
    }

    void Restore() {
        for (const auto& f : kFiles) data_.WriteData(f, old_[f]);
    }

    // Everything in the data folder and its unit folder that is not a data file.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> found;
        for (const fs::path dir : {fs::path(data_.paths().dataFolder), fs::path(data_.paths().unitDataFolder)})
            for (const auto& entry : fs::directory_iterator(dir)) {
                const std::string name = entry.path().filename().string();
                if (entry.is_directory() || name == "Mass.txt") continue;
                if (std::find(kFiles.begin(), kFiles.end(), name) == kFiles.end()) found.push_back(name);
            }
        return found;
    }

    // Runs Save in a child process with `seam` as its write seam, which ends
    // the child with SIGKILL where it chooses. Returns whether it did.
    bool SaveAndKill(const WriteFault& seam) {
        const DataPaths paths = data_.paths();
        const pid_t child = ::fork();
        if (child == 0) {
            try {
                SaveDefaults(paths, NewChoices(), seam);
            } catch (...) {
                ::_exit(2);
            }
            ::_exit(0);
        }
        if (child < 0) {
            ADD_FAILURE() << "fork failed";
            return false;
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // The hidden temporaries beside `file` (relative to the data folder).
    std::vector<fs::path> TemporariesOf(const std::string& file) const {
        const fs::path target = fs::path(data_.paths().dataFolder) / file;
        const std::string prefix = "." + target.filename().string() + std::string(kTemporaryInfix);
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(target.parent_path()))
            if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
        return found;
    }

    // Each file old or new and whole; no new file after an old one; only
    // hidden temporaries left; the next Save finishes the job and cleans up.
    void Verify(const std::string& trial) {
        bool sawOld = false;
        for (const auto& f : kFiles) {
            ASSERT_TRUE(data_.Exists("QuorvanData/" + f)) << trial << ": " << f << " is missing";
            const std::string now = data_.ReadData(f);
            const bool isOld = now == old_[f], isNew = now == new_[f];
            ASSERT_TRUE(isOld || isNew) << trial << ": " << f << " is neither version (" << now.size() << " bytes)";
            ASSERT_FALSE(sawOld && isNew) << trial << ": " << f << " was replaced before an earlier file";
            sawOld = sawOld || isOld;
        }
        for (const auto& name : Leftovers())
            ASSERT_TRUE(name.find(std::string(kTemporaryInfix)) != std::string::npos && name[0] == '.')
                << trial << ": unexpected file " << name;
        // The readers see the old or the new defaults, nothing in between.
        const DimensionList dims = LoadDimensionList(data_.paths());
        ASSERT_EQ(dims.names.size(), 2u) << trial;

        SaveDefaults(data_.paths(), NewChoices());
        for (const auto& f : kFiles) ASSERT_TRUE(data_.ReadData(f) == new_[f]) << trial << ": the next Save did not finish " << f;
        ASSERT_TRUE(Leftovers().empty()) << trial << ": the next Save left " << Leftovers().front();
    }

    TempDataFolder data_;
    std::map<std::string, std::string> old_, new_;
};

TEST_F(SaveCrash, KilledAtEveryWriteStep) {
    // Four steps for each of the five files: create the temporary, write,
    // flush, rename; and a number past the last one lets Save finish.
    const int steps = 4 * static_cast<int>(kFiles.size());
    int killed = 0;
    for (int round = 0; round < kStepRounds; ++round) {
        for (int killAt = 1; killAt <= steps + 1; ++killAt) {
            Restore();
            int step = 0;
            killed += SaveAndKill([&](WritePoint&) {
                if (++step == killAt) ::raise(SIGKILL);
                return false;
            });
            Verify("step " + std::to_string(killAt));
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_EQ(killed, kStepRounds * steps);
}

TEST_F(SaveCrash, KilledAfterRandomBytesOrAtRandomSteps) {
    // Each trial picks one of the files, then either one of its write steps
    // or a number of bytes strictly inside its write, and the seam kills Save
    // right there: every trial dies inside Save by construction.
    std::mt19937 random(1215);
    int killed = 0, insideBytes = 0;
    for (int trial = 0; trial < kRandomTrials; ++trial) {
        const std::string file = kFiles[std::uniform_int_distribution<size_t>(0, kFiles.size() - 1)(random)];
        const size_t size = new_[file].size();
        const bool inBytes = std::bernoulli_distribution(0.5)(random) && size >= 2;
        const size_t afterBytes = inBytes ? std::uniform_int_distribution<size_t>(1, size - 1)(random) : 0;
        const WriteStep step = std::array{WriteStep::CreateTemporary, WriteStep::WriteBytes, WriteStep::Flush,
                                          WriteStep::Replace}[std::uniform_int_distribution<int>(0, 3)(random)];
        const std::string name = "random trial " + std::to_string(trial) + " (" + file + ", " +
                                 (inBytes ? "after " + std::to_string(afterBytes) + " bytes"
                                          : "step " + std::to_string(static_cast<int>(step))) + ")";
        Restore();
        const std::string suffix = "/" + file;
        killed += SaveAndKill([&](WritePoint& at) {
            if (!std::string_view(at.path).ends_with(suffix)) return false;
            if (!inBytes) {
                if (at.step == step) ::raise(SIGKILL);
            } else if (at.step == WriteStep::WriteBytes) {
                if (at.written == afterBytes) ::raise(SIGKILL);
                at.piece = std::min(at.piece, afterBytes - at.written);
            }
            return false;
        });
        if (inBytes) {
            // The kill came with exactly that many bytes in the temporary.
            const std::vector<fs::path> temps = TemporariesOf(file);
            ASSERT_EQ(temps.size(), 1u) << name;
            ASSERT_EQ(fs::file_size(temps.front()), afterBytes) << name;
            ++insideBytes;
        }
        Verify(name);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(killed, kRandomTrials);
    EXPECT_GT(insideBytes, 0);
}

TEST_F(SaveCrash, NextSaveRemovesLeftoversEvenWithNothingToWrite) {
    SaveDefaults(data_.paths(), NewChoices());
    data_.WriteData(".Dimens.txt.quorvan-tmp-AbC123", "!Mass\r\n");
    data_.WriteData("UnitData/.Mass.txt.quorvan-tmp-XyZ789", "half a fi");
    SaveDefaults(data_.paths(), NewChoices());  // every file already holds these choices
    EXPECT_TRUE(Leftovers().empty());
    EXPECT_TRUE(data_.ReadData("Dimens.txt") == new_["Dimens.txt"]);
}

// Two copies of the program saving the same file at the same moment: each
// write's temporary is its own until renamed, and neither removes the other's.
TEST(TwoWriters, SaveTheSameFileInALoopWithoutAnErrorOrAMixedFile) {
    TempDataFolder data;
    const std::string path = data.paths().dataPath + "Dimens.txt";
    // Large enough that each write takes more than one system call's worth of time.
    Lines versions[2];
    for (int i = 0; i < 2000; ++i) {
        versions[0].push_back("first writer's line " + std::to_string(i));
        versions[1].push_back("second writer's line " + std::to_string(i));
    }
    const std::string expected[2] = {JoinLines(versions[0]), JoinLines(versions[1])};
    WriteDataFile(versions[0], path);

    // Both children wait on the pipe until the parent closes it: they start together.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    pid_t children[2];
    for (int w = 0; w < 2; ++w) {
        children[w] = ::fork();
        ASSERT_GE(children[w], 0) << "fork failed";
        if (children[w] == 0) {
            ::close(start[1]);
            char byte;
            while (::read(start[0], &byte, 1) < 0 && errno == EINTR) {
            }
            for (int i = 0; i < kWriterRounds; ++i) {
                try {
                    WriteDataFile(versions[w], path);
                } catch (const Error&) {
                    ::_exit(1);
                }
            }
            ::_exit(0);
        }
    }
    ::close(start[0]);
    ::close(start[1]);

    // Read the file while they write: always one version, whole.
    int running = 2, reads = 0;
    int status[2] = {0, 0};
    while (running > 0) {
        const std::string now = ReadFileBytes(path);
        ASSERT_TRUE(now == expected[0] || now == expected[1]) << "read " << reads << ": " << now.size() << " bytes";
        ++reads;
        for (int w = 0; w < 2; ++w)
            if (children[w] > 0 && ::waitpid(children[w], &status[w], WNOHANG) == children[w]) {
                children[w] = 0;
                --running;
            }
    }
    for (int w = 0; w < 2; ++w)
        EXPECT_TRUE(WIFEXITED(status[w]) && WEXITSTATUS(status[w]) == 0) << "writer " << w << " failed: " << status[w];
    const std::string last = ReadFileBytes(path);
    EXPECT_TRUE(last == expected[0] || last == expected[1]);
    // Every temporary was renamed into place or removed.
    for (const auto& entry : fs::directory_iterator(data.paths().dataFolder))
        EXPECT_TRUE(entry.is_directory() || entry.path().filename() == "Dimens.txt") << entry.path();
}

TEST(HostileFiles, NamedPipeInPlaceOfADataFileIsRefusedNotWaitedFor) {
    TempDataFolder data;
    data.WriteData("Quorvan.txt", "");
    const std::string pipe = data.paths().dataPath + "Dimens.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_THROW(LoadDimensionList(data.paths()), Error);
    EXPECT_THROW(WriteDataFile({"x"}, pipe), Error);
}

}  // namespace
}  // namespace quorvan::test
