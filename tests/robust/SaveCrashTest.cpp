// Save killed with SIGKILL at every step of its writes and at random moments:
// every data file is afterwards either its old or its new version, whole, and
// the files are replaced in Save's order; what an interrupted write leaves
// behind is a hidden temporary that no reader opens, and the next Save
// removes it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "data/SaveDefaults.h"
#include "data/UnitData.h"
#include "support/TempDataFolder.h"
#include "text/DataFile.h"
#include "text/Error.h"

namespace quorvan::test {
namespace {

namespace fs = std::filesystem;

// A fork under the sanitizers copies their huge shadow mappings: fewer rounds there.
#ifdef QUORVAN_ROBUST_SMALL
constexpr int kStepRounds = 1;
constexpr int kRandomTrials = 60;
#else
constexpr int kStepRounds = 3;
constexpr int kRandomTrials = 200;
#endif

// In Save's order.
const std::vector<std::string> kFiles = {"Quorvan.txt", "Dimens.txt", "DecDigit.txt", "TotDigit.txt", "UnitData/Mass.txt"};

std::map<std::string, std::string> OldVersions() {
    // The unit file is large, so that a random kill often falls inside its write.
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

    // Runs Save in a child process that dies by SIGKILL, from the seam at
    // write step `killAtStep` (counted from 1 over the whole Save) or from the
    // parent after `delay`. Returns whether the child was killed.
    bool SaveAndKill(int killAtStep, std::chrono::microseconds delay) {
        const DataPaths paths = data_.paths();
        const pid_t child = ::fork();
        if (child == 0) {
            int step = 0;
            const WriteFault seam = [&](WriteStep, const std::string&) {
                if (++step == killAtStep) ::raise(SIGKILL);
                return false;
            };
            try {
                SaveDefaults(paths, NewChoices(), killAtStep > 0 ? seam : WriteFault{});
            } catch (...) {
                ::_exit(2);
            }
            ::_exit(0);
        }
        if (child < 0) {
            ADD_FAILURE() << "fork failed";
            return false;
        }
        if (killAtStep == 0) {
            std::this_thread::sleep_for(delay);
            ::kill(child, SIGKILL);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
        return WIFSIGNALED(status);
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
        for (int step = 1; step <= steps + 1; ++step) {
            Restore();
            killed += SaveAndKill(step, {});
            Verify("step " + std::to_string(step));
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_EQ(killed, kStepRounds * steps);
}

TEST_F(SaveCrash, KilledAtRandomMoments) {
    // How long an uninterrupted Save takes in a child here, so the kills
    // spread over the whole of it.
    Restore();
    const auto start = std::chrono::steady_clock::now();
    SaveAndKill(-1, {});
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    std::mt19937 random(1215);
    std::uniform_int_distribution<long> pick(0, std::max<long>(span.count() * 5 / 4, 200));
    int killed = 0;
    for (int trial = 0; trial < kRandomTrials; ++trial) {
        Restore();
        killed += SaveAndKill(0, std::chrono::microseconds(pick(random)));
        Verify("random trial " + std::to_string(trial));
        if (HasFatalFailure()) return;
    }
    // Most kills land inside Save; a few come too early or too late.
    EXPECT_GT(killed, kRandomTrials / 2);
    std::printf("%d of %d Saves killed before they finished\n", killed, kRandomTrials);
}

TEST_F(SaveCrash, NextSaveRemovesLeftoversEvenWithNothingToWrite) {
    SaveDefaults(data_.paths(), NewChoices());
    data_.WriteData(".Dimens.txt.quorvan-tmp-AbC123", "!Mass\r\n");
    data_.WriteData("UnitData/.Mass.txt.quorvan-tmp-XyZ789", "half a fi");
    SaveDefaults(data_.paths(), NewChoices());  // every file already holds these choices
    EXPECT_TRUE(Leftovers().empty());
    EXPECT_TRUE(data_.ReadData("Dimens.txt") == new_["Dimens.txt"]);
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
