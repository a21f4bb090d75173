// quorvan-cli installed: a copy of the built binary in PREFIX/bin, the shipped
// folder in PREFIX/share/quorvan, the user's folder under XDG_DATA_HOME.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <filesystem>
#include <optional>

#include "support/InstalledLayout.h"
#include "support/TempFolder.h"

using quorvan::test::TempFolder;
namespace fs = std::filesystem;

namespace {

struct Result {
    int code;
    std::string out, err;
};

// Each test gets its own installation and its own folders, so files that one test writes or runs
// create can't reach another.
class InstalledCli : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder for the binary must exist before the copy. The "user" folder must exist as
        // well, since Run gives it as HOME and a missing home counts as unusable.
        fs::create_directories(layout_.Bin());
        fs::create_directories(t.path() / "user");
        // A copy is run because the program finds the shipped folder from its own place; the built
        // binary uses the folder beside it instead.
        fs::copy_file(QUORVAN_CLI, Program());
        Ship("Quorvan.txt", "AutoCalc = Y\n");
        Ship("Dimens.txt", "!Length\nMass\n");
        Ship("DecDigit.txt", "0\n!2\n");
        Ship("TotDigit.txt", "2\n!4\n");
        // One metre is 3.28 foot here, the result the conversions below expect. Mass supplies
        // units of a second dimension.
        Ship("UnitData/Length.txt", "<metre, 1\n>foot, 3.28\n");
        Ship("UnitData/Mass.txt", "<gram, 1\n>kilogram, 1E-3\n");
    }
    void Ship(const std::string& rel, const std::string& bytes) { layout_.Ship(rel, bytes); }
    std::string Program() const { return layout_.Program(); }
    std::string Home() const { return layout_.Home(); }
    std::string User() const { return layout_.User().string(); }
    std::string Shipped() const { return layout_.Shipped().string(); }

    // HOME is the test's own folder "user" unless given; nullptr unsets it.
    Result Run(const QString& program, const QStringList& args, const char* xdg,
               std::optional<const char*> home = std::nullopt) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Fixes the language of system messages, since a test compares "Not a directory" word for
        // word.
        env.insert("LC_ALL", "C.UTF-8");
        const std::string user = (t.path() / "user").string();
        // An empty optional, a null pointer inside it and an empty string are three different
        // requests: the default home, no HOME at all, and a HOME set to nothing.
        if (!home)
            env.insert("HOME", QString::fromStdString(user));
        else if (*home)
            env.insert("HOME", *home);
        else
            env.remove("HOME");
        // The variable is removed and not just left alone, or a value from the machine running the
        // tests would get through.
        if (xdg)
            env.insert("XDG_DATA_HOME", xdg);
        else
            env.remove("XDG_DATA_HOME");
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QString::fromStdString(t.str()));  // where a relative HOME would lead
        p.start(program, args);
        // An EXPECT because ASSERT macros can't be used in a function that returns a value. After
        // a timeout the test is marked as failed, but the caller still gets a result.
        EXPECT_TRUE(p.waitForFinished(30000));
        return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
    }
    // The usual case: the installed copy, with the user's data folder under Home().
    Result Run(const QStringList& args) const {
        return Run(QString::fromStdString(Program()), args, Home().c_str());
    }

    quorvan::test::InstalledLayout layout_{{}, "quorvan-cli"};
    // Refers into layout_, which must therefore be declared first.
    const TempFolder& t = layout_.t;
};

TEST_F(InstalledCli, DataFolderPrintsTheFolderTheCommandsRead) {
    struct Row {
        const char* name;
        QString program;
        QStringList args;
        const char* xdg;
        std::string out;
    };
    const std::string built = fs::path(QUORVAN_CLI).parent_path().string() + "/QuorvanData";
    // Kept in a variable because the rows hold pointers into it.
    const std::string home = Home();
    const Row rows[] = {
        {"built: the folder beside it", QUORVAN_CLI, {"data-folder"}, home.c_str(), built},
        {"installed: the user's", QString::fromStdString(Program()), {"data-folder"}, home.c_str(), User()},
        {"XDG_DATA_HOME unset", QString::fromStdString(Program()), {"data-folder"}, nullptr,
         (t.path() / "user/.local/share/quorvan/QuorvanData").string()},
        {"--data wins", QString::fromStdString(Program()), {"--data", "/some/where", "data-folder"}, home.c_str(),
         "/some/where"},
    };
    // With XDG_DATA_HOME unset the path comes from HOME, which Run sets to "user". The folder
    // given with --data is printed as it was given, though nothing here creates it.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const Result res = Run(r.program, r.args, r.xdg);
        EXPECT_EQ(res.code, 0) << res.err;
        EXPECT_EQ(res.out, r.out + "\n");
        EXPECT_EQ(res.err, "");
    }
    // The printed folder is the one made for the user, a copy of the shipped one.
    EXPECT_EQ(t.Read("home/quorvan/QuorvanData/UnitData/Length.txt"), "<metre, 1\n>foot, 3.28\n");

    // A usage error gives status 2 and leaves standard output empty, so a script can't take the
    // message for a path.
    const Result extra = Run({"data-folder", "x"});
    EXPECT_EQ(extra.code, 2);
    EXPECT_EQ(extra.out, "");
    EXPECT_EQ(extra.err, "quorvan-cli: data-folder takes no arguments\nTry 'quorvan-cli --help' for more information.\n");
}

TEST_F(InstalledCli, WithoutAUsableHomeTheShippedFolderIsReadAsItIs) {
    const std::string missing = (t.path() / "gone").string();
    struct Row {
        const char* name;
        std::optional<const char*> home;
    };
    // The nullptr in the first row becomes an optional that holds a null pointer, not an empty
    // optional, so Run removes HOME. "user" does exist in the working directory, so a program that
    // accepted a relative home would find a real folder there.
    const Row rows[] = {{"HOME unset", nullptr}, {"HOME empty", ""}, {"HOME relative", "user"},
                        {"HOME missing", missing.c_str()}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // XDG_DATA_HOME is unset in all these runs; otherwise it would decide the folder and HOME
        // wouldn't matter.
        const Result where = Run(QString::fromStdString(Program()), {"data-folder"}, nullptr, r.home);
        EXPECT_EQ(where.code, 0) << where.err;
        EXPECT_EQ(where.out, Shipped() + "\n");
        EXPECT_NE(where.err.find("no usable home folder"), std::string::npos) << where.err;
        const Result converted = Run(QString::fromStdString(Program()), {"convert", "1", "metre", "foot"}, nullptr, r.home);
        EXPECT_EQ(converted.code, 0) << converted.err;
        EXPECT_EQ(converted.out, "3.28\n");
        // Only data-folder mentions the missing home; convert and check work from the shipped
        // folder without a word.
        EXPECT_EQ(converted.err, "");
        const Result checked = Run(QString::fromStdString(Program()), {"check"}, nullptr, r.home);
        EXPECT_EQ(checked.code, 0) << checked.err;
        EXPECT_EQ(checked.out, "") << "no kept files to list";
    }
    // No folder made up for the user: not in the missing home, not in the
    // folder a relative HOME would name from wherever the program runs.
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_FALSE(fs::exists(t.path() / "user/.local"));
}

// A home that takes no folder, and an upgrade that cannot be laid: every
// command reads what there is, says why in one line on standard error, and
// keeps its output and its exit status.
TEST_F(InstalledCli, AFolderThatCannotBeWrittenIsSaidOnceAndStopsNothing) {
    // A plain file where a parent folder is needed makes creating the data folder fail, even for a
    // user whom permissions wouldn't stop.
    t.Write("file", "a file");
    const std::string underFile = (t.path() / "file/data").string();
    const std::string cannotCreate = "quorvan-cli: cannot create the data folder " + underFile +
                                     "/quorvan/QuorvanData (Not a directory); reading the shipped folder " + Shipped() +
                                     ", which Save cannot change\n";
    const std::string cannotRefresh = "quorvan-cli: cannot bring the data folder " + User() +
                                      " up to date with the shipped folder " + Shipped() + " (Cannot create file " +
                                      User() + "/UnitData/Sub/Deep.txt); reading it as it is\n";
    // "<folder>" stands for the folder being read, which is the shipped one in the first loop and
    // the user's in the second.
    struct Row {
        QStringList args;
        int code;
        std::string out;
    };
    const Row rows[] = {
        {{"data-folder"}, 0, "<folder>\n"},
        {{"convert", "1", "metre", "foot"}, 0, "3.28\n"},
        {{"check"}, 0, ""},
        {{"convert", "1", "metre", "gram"}, 2, ""},  // a unit of another dimension
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.args.join(' ').toStdString());
        const Result made = Run(QString::fromStdString(Program()), r.args, underFile.c_str());
        EXPECT_EQ(made.code, r.code);
        EXPECT_EQ(made.out, r.out == "<folder>\n" ? Shipped() + "\n" : r.out);
        // Only the beginning is compared, as the last row adds its own error after this message.
        EXPECT_EQ(made.err.substr(0, cannotCreate.size()), cannotCreate);
        // Searching from position 1 passes over the program name that opens the first message. A
        // successful command must have no second message; a failing one must have its own directly
        // behind the first.
        EXPECT_EQ(made.err.find("quorvan-cli:", 1), r.code == 0 ? std::string::npos : cannotCreate.size());
    }
    EXPECT_EQ(t.Read("file"), "a file");

    // This run must come before Deep.txt is shipped, or the first copy would already contain it
    // and there would be no upgrade to fail. It is an ASSERT because the rest depends on the
    // folder.
    ASSERT_EQ(Run({"data-folder"}).err, "");  // makes the user's folder
    // A file named Sub stands where the upgrade needs a folder of that name.
    t.Write("home/quorvan/QuorvanData/UnitData/Sub", "in the way");
    Ship("UnitData/Sub/Deep.txt", "deep\n");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.args.join(' ').toStdString());
        // The upgrade is tried again at each start, so every row gets the message, not just the
        // first.
        const Result kept = Run(r.args);
        EXPECT_EQ(kept.code, r.code);
        EXPECT_EQ(kept.out, r.out == "<folder>\n" ? User() + "\n" : r.out);
        EXPECT_EQ(kept.err.substr(0, cannotRefresh.size()), cannotRefresh);
        EXPECT_EQ(kept.err.find("quorvan-cli:", 1), r.code == 0 ? std::string::npos : cannotRefresh.size());
    }
}

TEST_F(InstalledCli, ConvertsWithTheShippedDataThroughTheUserFolder) {
    const Result r = Run({"convert", "1", "metre", "foot"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "3.28\n");
    EXPECT_TRUE(fs::is_directory(User()));
}

TEST_F(InstalledCli, CheckListsFilesKeptAlthoughANewerShippedOneExists) {
    // The first run makes the copy that later changes on either side are measured against, so it
    // must come before the edits.
    ASSERT_EQ(Run({"check"}).code, 0);  // makes the user folder
    // Covers three cases: Dimens.txt changed only by the user, Length.txt changed only in the
    // shipped folder, and Mass.txt changed in both. Only the last is a conflict to report.
    t.Write("home/quorvan/QuorvanData/Dimens.txt", "Length\n!Mass\n");              // saved by the user
    t.Write("home/quorvan/QuorvanData/UnitData/Mass.txt", "<gram, 1\n>kg, 1E-3\n");  // edited by hand
    Ship("UnitData/Length.txt", "<metre, 1\n>foot, 3.2808\n");                      // newer, user's unchanged
    Ship("UnitData/Mass.txt", "<gram, 1\n>kilogram, 1E-3\n>tonne, 1E-6\n");         // newer, user's changed

    const Result r = Run({"check"});
    EXPECT_EQ(r.code, 0) << r.err;  // a kept file is no finding
    // The start that lays the upgrade says so, once.
    EXPECT_EQ(r.err, "quorvan-cli: the upgrade kept your own version of UnitData/Mass.txt in " + User() +
                         ", although the shipped one changed; 'quorvan-cli check' lists them beside the shipped ones "
                         "to compare\n");
    // Compared as a whole, so it also shows that Dimens.txt and Length.txt aren't listed.
    EXPECT_EQ(r.out, User() + "/UnitData/Mass.txt: kept your version; the shipped one is " + Shipped() +
                         "/UnitData/Mass.txt\n");
    // The user hadn't touched this file, so the upgrade replaced it.
    EXPECT_EQ(t.Read("home/quorvan/QuorvanData/UnitData/Length.txt"), "<metre, 1\n>foot, 3.2808\n");

    // With real findings too, the status is theirs.
    t.Write("home/quorvan/QuorvanData/UnitData/Length.txt", "<metre, 1\n>foot, x\n");
    // The upgrade was reported by the run before, so standard error is now empty, while check goes
    // on listing the kept file. The "x" in the second line of Length.txt is the finding that makes
    // the status 1.
    const Result findings = Run({"check"});
    EXPECT_EQ(findings.code, 1);
    EXPECT_EQ(findings.err, "");
    EXPECT_NE(findings.out.find("Length.txt:2:"), std::string::npos) << findings.out;
    EXPECT_NE(findings.out.find("Mass.txt: kept your version"), std::string::npos) << findings.out;
}

TEST_F(InstalledCli, HelpSaysWhichFolderItReads) {
    const Result r = Run({"--help"});
    EXPECT_EQ(r.code, 0);
    // The blanks around data-folder match its entry in the command list and not a mention inside a
    // sentence.
    for (const char* text : {"  data-folder ", "$XDG_DATA_HOME/quorvan/QuorvanData",
                             "~/.local/share/quorvan/QuorvanData", "PREFIX/share/quorvan/QuorvanData",
                             "QuorvanData folder beside the program", "With no usable home"})
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(Home())) << "help makes no folder";
}

}  // namespace
