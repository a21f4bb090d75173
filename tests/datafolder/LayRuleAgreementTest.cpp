// The build lays its data folder with cmake/LayDataFolder.cmake, the program
// the user's with LayDataFolder: one rule, so both must leave the same files
// and the same stamp from the same start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "data/UserDataFolder.h"
#include "support/TempFolder.h"

namespace quorvan::test {
namespace {

namespace fs = std::filesystem;


// One starting state and the report the program must give for it. The maps go from a path relative
// to the folder to the bytes of the file.
struct Case {
    const char* name;
    std::map<std::string, std::string> shipped;  // the newer shipped folder
    std::map<std::string, std::string> laid;     // the folder as it stands
    bool stamped;                                // laid from kOldShipped with a stamp; else none
    // Holds the paths added, refreshed and kept, in that order. It is compared with the program's
    // report alone; the script is judged by the files it leaves.
    LayReport report;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }


// The stamp of a folder laid from the old shipped folder, computed by the
// program's own lay so the cases need no hashes written out.
std::string StampOf(const std::map<std::string, std::string>& shipped) {
    // Lays into a destination that does not exist yet and hands back the stamp as text, since the
    // folder goes away on return.
    TempFolder t;
    for (const auto& [rel, bytes] : shipped) t.Write("s/" + rel, bytes);
    LayDataFolder((t.path() / "s").string(), (t.path() / "d").string(), (t.path() / "stamp").string());
    return t.Read("stamp");
}

// Between the two sets Dimens.txt and Length.txt change, Quorvan.txt stays the same and two files
// are new, one of them with a blank in its name to try the quoting and the stamp.
const std::map<std::string, std::string> kOldShipped = {
    {"Dimens.txt", "!Length\n"}, {"Quorvan.txt", "AutoCalc = Y\n"}, {"UnitData/Length.txt", "<Metre, 1\n"}};
const std::map<std::string, std::string> kNewShipped = {{"Dimens.txt", "!Length\nTime\n"},
                                                        {"Quorvan.txt", "AutoCalc = Y\n"},
                                                        {"UnitData/Length.txt", "<Metre, 1\n>Foot, 3.28\n"},
                                                        {"UnitData/Time.txt", "<Second, 1\n"},
                                                        {"UnitData/With blank.txt", "x\n"}};

class LayRule : public ::testing::TestWithParam<Case> {};

TEST_P(LayRule, CMakeScriptAndProgramAgree) {
    const Case& c = GetParam();
    TempFolder t;
    for (const auto& [rel, bytes] : c.shipped) t.Write("shipped/" + rel, bytes);
    // Both sides get identical files and the same stamp, so a difference afterwards can come from
    // the lay alone.
    for (const char* side : {"cmake", "program"}) {
        fs::create_directories(t.path() / side / "QuorvanData");
        for (const auto& [rel, bytes] : c.laid) t.Write(std::string(side) + "/QuorvanData/" + rel, bytes);
        // The stamp lies beside QuorvanData, not in it, so it is not taken for a data file yet is
        // still part of the side's tree compared below.
        if (c.stamped) t.Write(std::string(side) + "/stamp", StampOf(kOldShipped));
    }

    // CMake wants the -D definitions before -P, or the script does not see them. The quotes keep
    // paths with blanks whole.
    const std::string command = std::string("\"") + QUORVAN_CMAKE_COMMAND + "\" -DSOURCE=\"" +
                                (t.path() / "shipped").string() + "\" -DDEST=\"" +
                                (t.path() / "cmake/QuorvanData").string() + "\" -DSTAMP=\"" +
                                (t.path() / "cmake/stamp").string() + "\" -P \"" + QUORVAN_LAY_SCRIPT + "\" 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const LayReport report = LayDataFolder((t.path() / "shipped").string(), (t.path() / "program/QuorvanData").string(),
                                           (t.path() / "program/stamp").string());

    // Covers the stamp as well as the data files, so both must record the same state for the next
    // lay.
    EXPECT_EQ(FolderTree(t.path() / "program"), FolderTree(t.path() / "cmake"));
    // Equal trees could still be equally wrong; the expected report pins down which rule was
    // applied to which file.
    EXPECT_EQ(report.added, c.report.added);
    EXPECT_EQ(report.refreshed, c.report.refreshed);
    EXPECT_EQ(report.kept, c.report.kept);
}

// A file still as the stamp records it is refreshed, one that differs from it is kept, and one
// already equal to the new shipped bytes appears in no list. So "upgrade" refreshes Length.txt,
// while "stamp lost" keeps the very same bytes, because without a stamp an old file cannot be told
// from an edited one. Mine.txt, which was never shipped, is not reported.
INSTANTIATE_TEST_SUITE_P(
    Folders, LayRule,
    ::testing::Values(
        Case{"first lay", kNewShipped, {}, false,
             {{"Dimens.txt", "Quorvan.txt", "UnitData/Length.txt", "UnitData/Time.txt", "UnitData/With blank.txt"}, {}, {}}},
        Case{"upgrade",
             kNewShipped,
             {{"Dimens.txt", "Length\n!Time\n"},  // saved by the user
              {"Quorvan.txt", "AutoCalc = Y\n"},
              {"UnitData/Length.txt", "<Metre, 1\n"},  // untouched
              {"Mine.txt", "notes\n"}},
             true,
             {{"UnitData/Time.txt", "UnitData/With blank.txt"}, {"UnitData/Length.txt"}, {"Dimens.txt"}}},
        Case{"stamp lost",
             kNewShipped,
             {{"Dimens.txt", "!Length\nTime\n"}, {"Quorvan.txt", "changed\n"}, {"UnitData/Length.txt", "<Metre, 1\n"}},
             false,
             {{"UnitData/Time.txt", "UnitData/With blank.txt"}, {}, {"Quorvan.txt", "UnitData/Length.txt"}}},
        Case{"nothing new",
             kOldShipped,
             {{"Dimens.txt", "Length\n"}, {"Quorvan.txt", "AutoCalc = Y\n"}, {"UnitData/Length.txt", "<Metre, 1\n"}},
             true,
             {{}, {}, {"Dimens.txt"}}}),
    [](const ::testing::TestParamInfo<Case>& info) {
        // googletest allows no blanks in a parameter name, so "stamp lost" becomes "stamp_lost".
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

}  // namespace
}  // namespace quorvan::test
