#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "commands/Launch.h"
#include "support/ArgvRecord.h"
#include "support/TempFolder.h"

#ifndef _WIN32
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace quorvan {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

struct SplitRow {
    const char* name;
    std::string line;
    Args args;
};

void PrintTo(const SplitRow& r, std::ostream* os) { *os << r.line; }

class SplitCommandLineTable : public ::testing::TestWithParam<SplitRow> {};

TEST_P(SplitCommandLineTable, SplitsAsWindowsProgramsRead) { EXPECT_EQ(SplitCommandLine(GetParam().line), GetParam().args); }

INSTANTIATE_TEST_SUITE_P(
    CommandTexts, SplitCommandLineTable,
    ::testing::Values(
        SplitRow{"ProgramAndOption", "kate --new", {"kate", "--new"}},
        SplitRow{"QuotedProgramWithBlanks", "\"/opt/My Editor/ed\" -n", {"/opt/My Editor/ed", "-n"}},
        SplitRow{"TabsAndRepeatedBlanks", "  gedit\t\t-s   x  ", {"gedit", "-s", "x"}},
        SplitRow{"Empty", "", {}},
        SplitRow{"BlanksOnly", "   ", {}},
        // The program is a path: quotes group, backslashes stay.
        SplitRow{"QuotesInsideProgramPathGroup", "C:\\Tools\\\"my view\"\\v.exe /a", {"C:\\Tools\\my view\\v.exe", "/a"}},
        SplitRow{"BackslashesBeforeQuoteInProgramStay", "\"C:\\Tools\\\\\" x", {"C:\\Tools\\\\", "x"}},
        // Arguments follow the C runtime's rules.
        SplitRow{"QuotedArgumentWithBlanks", "p \"a b c\" d e", {"p", "a b c", "d", "e"}},
        SplitRow{"EscapedQuoteAndBackslash", "p \"ab\\\"c\" \"\\\\\" d", {"p", "ab\"c", "\\", "d"}},
        SplitRow{"BackslashesNotBeforeQuoteStay", "p a\\\\\\b d\"e f\"g h", {"p", "a\\\\\\b", "de fg", "h"}},
        SplitRow{"OddBackslashesBeforeQuoteEscapeIt", "p a\\\\\\\"b c d", {"p", "a\\\"b", "c", "d"}},
        SplitRow{"EvenBackslashesBeforeQuoteHalve", "p a\\\\\\\\\"b c\" d e", {"p", "a\\\\b c", "d", "e"}},
        SplitRow{"DoubledQuoteInsideQuotesIsOneQuote", "p a\"b\"\" c d", {"p", "ab\"", "c", "d"}},
        SplitRow{"EmptyQuotedArgument", "p \"\" x", {"p", "", "x"}},
        SplitRow{"UnclosedQuoteRunsToTheEnd", "p \"open ended", {"p", "open ended"}},
        SplitRow{"ShellSyntaxIsPlainText", "p $(rm -rf x) `y` ;z", {"p", "$(rm", "-rf", "x)", "`y`", ";z"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileProgramCommandLine, QuotesPathsWithBlanks) {
    struct Row {
        std::string program;
        bool programIsFile;
        std::string path;
        std::string line;
    };
    const std::vector<Row> rows = {
        {"Notepad", false, "C:\\Program Files\\Quorvan\\QuorvanData\\ReadMe.txt",
         "Notepad \"C:\\Program Files\\Quorvan\\QuorvanData\\ReadMe.txt\""},
        {"Notepad", false, "C:\\Quorvan\\QuorvanData\\ReadMe.txt", "Notepad C:\\Quorvan\\QuorvanData\\ReadMe.txt"},
        {"Notepad", false, "C:\\Tab\there\\x.txt", "Notepad \"C:\\Tab\there\\x.txt\""},
        // A program value with blanks is quoted only when it names one file as a whole.
        {"C:\\Program Files\\Ed\\ed.exe", true, "C:\\x.txt", "\"C:\\Program Files\\Ed\\ed.exe\" C:\\x.txt"},
        {"ed.exe -n", false, "C:\\x.txt", "ed.exe -n C:\\x.txt"},
        {"C:\\Tools\\ed.exe", true, "C:\\x.txt", "C:\\Tools\\ed.exe C:\\x.txt"},
    };
    for (const Row& r : rows) EXPECT_EQ(FileProgramCommandLine(r.program, r.path, r.programIsFile), r.line);
    // Whatever the path, the Windows rules give it back as one argument.
    EXPECT_EQ(SplitCommandLine(FileProgramCommandLine("C:\\My Tools\\v.exe", "C:\\A B\\c d.txt", true)),
              (Args{"C:\\My Tools\\v.exe", "C:\\A B\\c d.txt"}));
}

TEST(LaunchFailureMessage, NamesTheProgramAndTheOptionsFile) {
    const LaunchFailure view = LaunchFailureMessage(FileProgram::Viewer, 2, "Notepad");
    EXPECT_EQ(view.title, "View file");
    EXPECT_EQ(view.text,
              "Error 2 trying to run file viewer program: Notepad\r\n\r\n"
              "The viewer program is defined in the master options file Quorvan.txt");
    const LaunchFailure edit = LaunchFailureMessage(FileProgram::Editor, 4294967295u, "C:\\ed it.exe");
    EXPECT_EQ(edit.title, "Edit file");
    EXPECT_EQ(edit.text,
              "Error 4294967295 trying to run file editor program: C:\\ed it.exe\r\n\r\n"
              "The editor program is defined in the master options file Quorvan.txt");
}

class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        Set(value);
    }
    ~ScopedEnv() { Set(old_); }

private:
    void Set(const std::optional<std::string>& v) {
#ifdef _WIN32
        _putenv_s(name_.c_str(), v ? v->c_str() : "");
#else
        if (v)
            setenv(name_.c_str(), v->c_str(), 1);
        else
            unsetenv(name_.c_str());
#endif
    }
    std::string name_;
    std::optional<std::string> old_;
};

TEST(ReadEnvironmentVariable, ReturnsValuesUpTo254BytesWholeAndLongerOnesAsEmpty) {
    const char* name = "QUORVAN_TEST_VALUE";
    const std::vector<std::pair<std::optional<std::string>, std::string>> rows = {
        {std::string(254, 'x'), std::string(254, 'x')},
        {std::string(255, 'x'), ""},
        {std::string(4000, 'x'), ""},
        {std::string("C:\\Windows\\system32\\cmd.exe"), "C:\\Windows\\system32\\cmd.exe"},
        {std::nullopt, ""},
    };
    for (const auto& [value, expected] : rows) {
        ScopedEnv env(name, value);
        EXPECT_EQ(ReadEnvironmentVariable(name), expected) << (value ? value->size() : 0);
    }
    EXPECT_EQ(ReadEnvironmentVariable(""), "");
}

TEST(FolderExists, TellsFoldersFromFilesAndMissingPaths) {
    test::TempFolder tmp;
    tmp.Write("sub folder/file.txt", "x");
    const std::string folder = (tmp.path() / "sub folder").string();
    const char sep = static_cast<char>(fs::path::preferred_separator);
    EXPECT_TRUE(FolderExists(folder));
    EXPECT_TRUE(FolderExists(tmp.str()));
    EXPECT_FALSE(FolderExists(folder + sep + "file.txt"));
    EXPECT_FALSE(FolderExists(folder + sep + "missing"));
    EXPECT_FALSE(FolderExists(folder + sep));
    EXPECT_FALSE(FolderExists(""));
    tmp.Remove("sub folder");
    EXPECT_FALSE(FolderExists(folder));
}

// Starting real processes. The stand-in program records its arguments.

#ifdef _WIN32
constexpr char kPathListSeparator = ';';
#else
constexpr char kPathListSeparator = ':';

// Children of this process, and which of them are zombies.
struct Children {
    int all = 0;
    int zombies = 0;
};

Children OurChildren() {
    Children c;
    const std::string self = std::to_string(::getpid());
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        if (!in || !std::getline(in, stat)) continue;
        // "pid (name) S ppid ...": the name may hold blanks and parentheses.
        const size_t close = stat.rfind(')');
        if (close == std::string::npos || close + 4 > stat.size()) continue;
        const char state = stat[close + 2];
        const size_t ppidEnd = stat.find(' ', close + 4);
        if (stat.substr(close + 4, ppidEnd - (close + 4)) != self) continue;
        ++c.all;
        if (state == 'Z') ++c.zombies;
    }
    return c;
}
#endif

class LaunchProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        record_ = (tmp.path() / "record").string();
        recordEnv_.emplace("QUORVAN_ARGV_RECORD", record_);
        const fs::path original = fs::path(QUORVAN_ARGV_RECORDER).make_preferred();
        helper = original.string();
        helperFolder = original.parent_path().string();
        // The stand-in copied under a name with a blank, in a folder with a blank.
        blankFolder = (tmp.path() / "My Tools").string();
        fs::create_directories(blankFolder);
        blankHelper = (fs::path(blankFolder) / ("argv recorder" + original.extension().string())).string();
        fs::copy_file(original, blankHelper);
        fs::permissions(blankHelper, fs::perms::owner_all);
        const char* oldPath = std::getenv("PATH");
        searchPath_.emplace("PATH", helperFolder + kPathListSeparator + blankFolder + kPathListSeparator +
                                        (oldPath ? oldPath : ""));
    }

    // The arguments the stand-in recorded, once it has run (nullopt if it never did).
    std::optional<Args> Recorded() { return test::TakeArgvRecord(record_); }

    test::TempFolder tmp;
    std::string helper, helperFolder, blankFolder, blankHelper;
    std::string record_;
    std::optional<ScopedEnv> recordEnv_, searchPath_;
};

TEST_F(LaunchProcessTest, ViewerAndEditorGetThePathAsOneArgument) {
    struct Row {
        std::string program;  // the FileViewer / FileEditor value as the options reader stores it
        Args expectedBeforePath;
    };
#ifdef _WIN32
    const std::string path = (tmp.path() / "Quorvan Data\\Read Me & more.txt").string();
    const std::vector<Row> rows = {
        {helper, {}},
        {blankHelper, {}},                       // its own path holds a blank, unquoted as stored
        {"argv_recorder --new", {"--new"}},      // found on PATH, with an argument
        {"\"" + blankHelper + "\" -n", {"-n"}},  // quoted program, then arguments
    };
#else
    const std::string path = (tmp.path() / "Quorvan Data/Read Me $HOME `id` 'q\" ;x.txt").string();
    const std::vector<Row> rows = {
        {helper, {}},
        {blankHelper, {}},                                                 // its own path holds a blank
        {"argv recorder", {}},                                             // found on PATH, blank and all
        {"argv_recorder --new", {"--new"}},                                // a value with arguments
        {"\"" + blankHelper + "\" -n", {"-n"}},                            // quoted program, then arguments
        {"argv_recorder $(touch pwned) ;x", {"$(touch", "pwned)", ";x"}},  // no shell ever
    };
#endif
    for (const Row& row : rows) {
        SCOPED_TRACE(row.program);
        Args expected = row.expectedBeforePath;
        expected.push_back(path);
        EXPECT_EQ(ViewFile(row.program, path), std::nullopt);
        EXPECT_EQ(Recorded(), expected);
        EXPECT_EQ(EditFile(row.program, path), std::nullopt);
        EXPECT_EQ(Recorded(), expected);
    }
    EXPECT_FALSE(fs::exists("pwned"));
}

// The viewer opens relative paths as the user meant them: it starts in our
// current folder, whatever blanks that holds.
TEST_F(LaunchProcessTest, StartedProgramRunsInOurCurrentFolder) {
    const fs::path folder = tmp.path() / "Current Folder";
    fs::create_directories(folder);
    const std::string folderRecord = (tmp.path() / "folder").string();
    const ScopedEnv recordFolder("QUORVAN_FOLDER_RECORD", folderRecord);
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    const std::optional<LaunchFailure> failure = ViewFile(blankHelper, "Read Me.txt");
    const std::optional<Args> recorded = Recorded();
    fs::current_path(before);
    EXPECT_EQ(failure, std::nullopt);
    EXPECT_EQ(recorded, Args{"Read Me.txt"});
    ASSERT_TRUE(fs::exists(folderRecord));
    EXPECT_TRUE(fs::equivalent(tmp.Read("folder"), folder)) << tmp.Read("folder");
}

TEST_F(LaunchProcessTest, MissingProgramIsReportedWithErrorTwo) {
    const std::optional<LaunchFailure> edit = EditFile("quorvan-no-such-editor", "x.txt");
    ASSERT_TRUE(edit.has_value());
    EXPECT_EQ(edit->title, "Edit file");
    EXPECT_EQ(edit->text.rfind("Error 2 trying to run file editor program: quorvan-no-such-editor\r\n\r\n", 0), 0u)
        << edit->text;
    const std::optional<LaunchFailure> view = ViewFile("quorvan-no-such-viewer", "x.txt");
    ASSERT_TRUE(view.has_value());
    EXPECT_EQ(view->title, "View file");
    EXPECT_EQ(view->text.rfind("Error 2 trying to run file viewer program: quorvan-no-such-viewer\r\n\r\n", 0), 0u)
        << view->text;
}

#ifndef _WIN32

TEST_F(LaunchProcessTest, UnusableProgramsAreReportedWithTheSystemErrorNumber) {
    tmp.Write("notes.txt", "not a program");
    const std::string notExecutable = (tmp.path() / "notes.txt").string();
    struct Row {
        std::string program;
        ResultCode code;
    };
    const std::vector<Row> rows = {
        {"/nonexistent folder/ed", 2},
        {"quorvan-no-such-editor --new", 2},
        {"\"\" -x", 2},  // no program at all: the file is never run in its place
        {notExecutable, 13},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.program);
        const std::optional<LaunchFailure> failure = EditFile(row.program, notExecutable);
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->text.rfind("Error " + std::to_string(row.code) + " trying to run file editor program: " +
                                          row.program + "\r\n\r\n",
                                      0),
                  0u)
            << failure->text;
        EXPECT_EQ(OurChildren().all, 0);
    }
}

TEST_F(LaunchProcessTest, ProgramThatExitsAtOnceLeavesNoDefunctChild) {
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(ViewFile(helper, "x"), std::nullopt);
        ASSERT_TRUE(Recorded().has_value());
    }
    // The programs have run and ended; none of them (nor any helper process) is
    // left as our child, running or defunct.
    for (int poll = 0; poll < 20; ++poll) {
        const Children c = OurChildren();
        EXPECT_EQ(c.zombies, 0);
        EXPECT_EQ(c.all, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

TEST_F(LaunchProcessTest, RunProgramWaitsOnlyWhenAsked) {
    // Waiting until the program ends: its record is there on return.
    EXPECT_EQ(RunProgram({helper, "waited"}, kWaitForever), 0u);
    EXPECT_TRUE(fs::exists(record_));
    EXPECT_EQ(Recorded(), (Args{"waited"}));
    // A wait that runs out while the program still runs is no failure.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunProgram({"sleep", "3"}, 200), 0u);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(190));
    EXPECT_EQ(OurChildren().all, 0);
    EXPECT_EQ(RunProgram({}, 0), 2u);
}

// The program starts as from a fresh shell, whatever we ignore, block or
// handle: default handlers, nothing blocked, and a session of its own.
TEST_F(LaunchProcessTest, ProgramStartsWithDefaultSignalsInASessionOfItsOwn) {
    struct sigaction ignore {}, handle {}, oldPipe {}, oldTerm {};
    ignore.sa_handler = SIG_IGN;
    handle.sa_handler = [](int) {};
    ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &oldPipe), 0);
    ASSERT_EQ(::sigaction(SIGTERM, &handle, &oldTerm), 0);
    sigset_t usr1, oldMask;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &usr1, &oldMask), 0);
    // The shell execs the reader, so what it reads is the program's own state.
    // A reader forked by the shell instead would race with the shell, which
    // blocks every signal around its forks for a moment.
    const std::string status = (tmp.path() / "status").string();
    const ResultCode code = RunProgram({"/bin/sh", "-c", "exec cat /proc/self/status /proc/self/stat >\"$0\"", status},
                                       kWaitForever);
    ::pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
    ::sigaction(SIGTERM, &oldTerm, nullptr);
    ::sigaction(SIGPIPE, &oldPipe, nullptr);
    ASSERT_EQ(code, 0u);
    std::ifstream in(status);
    std::string line, blocked, ignored, session;
    while (std::getline(in, line)) {
        if (line.rfind("SigBlk:", 0) == 0) blocked = line;
        if (line.rfind("SigIgn:", 0) == 0) ignored = line;
        if (line.find(") ") != std::string::npos) {  // /proc/self/stat: pid (comm) state ppid pgrp session ...
            std::istringstream fields(line.substr(line.rfind(") ") + 2));
            std::string state, ppid, pgrp;
            fields >> state >> ppid >> pgrp >> session;
        }
    }
    EXPECT_EQ(blocked, "SigBlk:\t0000000000000000");
    EXPECT_EQ(ignored, "SigIgn:\t0000000000000000");
    EXPECT_NE(session, std::to_string(::getsid(0)));
    EXPECT_FALSE(session.empty());
}

// The program is found as execvp finds it: the first executable file of that
// name on PATH. A file of that name that cannot run is passed over, and is
// the error (13) when no other is found.
TEST_F(LaunchProcessTest, ProgramIsFoundOnPathAsExecvpFindsIt) {
    tmp.Write("first/argv_recorder", "not a program");
    fs::create_directories(tmp.path() / "folder/argv_recorder");
    const std::string first = (tmp.path() / "first").string(), folder = (tmp.path() / "folder").string();
    {
        const ScopedEnv path("PATH", first + ":" + folder + "::" + helperFolder);
        EXPECT_TRUE(NamesExecutable("argv_recorder"));
        EXPECT_EQ(RunProgram({"argv_recorder", "found"}, 0), 0u);
        EXPECT_EQ(Recorded(), (Args{"found"}));
    }
    const ScopedEnv path("PATH", first + ":" + folder);
    EXPECT_FALSE(NamesExecutable("argv_recorder"));
    EXPECT_EQ(RunProgram({"argv_recorder", "x"}, 0), 13u);
    EXPECT_EQ(RunProgram({"quorvan-no-such-editor"}, 0), 2u);
    EXPECT_EQ(OurChildren().all, 0);
}

TEST(OpenDataFolder, HandsTheFolderToTheDesktopOpenerAsOneArgument) {
    // Not run here: it would open a browser window on the developer's desktop.
#ifdef __APPLE__
    EXPECT_EQ(OpenFolderArguments("/Users/a b/QuorvanData"), (Args{"open", "/Users/a b/QuorvanData"}));
#else
    EXPECT_EQ(OpenFolderArguments("/home/a b/QuorvanData"), (Args{"xdg-open", "/home/a b/QuorvanData"}));
#endif
}

TEST(FileProgramArguments, WholeValueNamingAnExecutableIsNotSplit) {
    test::TempFolder tmp;
    tmp.Write("My Editor/ed -n", "#!/bin/sh\n");
    const std::string odd = (tmp.path() / "My Editor/ed -n").string();
    fs::permissions(odd, fs::perms::owner_all);
    EXPECT_TRUE(NamesExecutable(odd));
    EXPECT_EQ(FileProgramArguments(odd, "f"), (Args{odd, "f"}));
    // Not executable: split by the quoting rules.
    fs::permissions(odd, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(NamesExecutable(odd));
    EXPECT_EQ(FileProgramArguments(odd, "f"), (Args{(tmp.path() / "My").string(), "Editor/ed", "-n", "f"}));
    EXPECT_FALSE(NamesExecutable((tmp.path() / "My Editor").string()));  // a folder is no program
    EXPECT_EQ(FileProgramArguments("", "f"), Args{});
}

#else

TEST_F(LaunchProcessTest, RunProgramWaitsWhenAsked) {
    EXPECT_EQ(RunProgram("\"" + blankHelper + "\" waited", kWaitForever), 0u);
    EXPECT_TRUE(fs::exists(record_));
    EXPECT_EQ(Recorded(), (Args{"waited"}));
}

#endif

}  // namespace
}  // namespace quorvan
