// Reading data files into lines and writing them back without losing them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/syscall.h>
#endif

#include <algorithm>
#include <filesystem>
#include <optional>

#include "number/Error.h"
#include "support/TempFolder.h"
#include "text/DataFile.h"

using namespace quorvan;
using quorvan::test::TempFolder;

struct SplitCase {
    const char* name;
    std::string bytes;
    Lines lines;
};
class SplitLinesTest : public testing::TestWithParam<SplitCase> {};
TEST_P(SplitLinesTest, Splits) { EXPECT_EQ(SplitLines(GetParam().bytes), GetParam().lines); }
// A break ends a line rather than separating two, so "\r\n" alone gives one empty line and a final
// break adds none. CR LF is one break, but LF CR is two. The NUL case passes length 7 because a
// plain literal would stop at the NUL before SplitLines saw it.
INSTANTIATE_TEST_SUITE_P(
    Bytes, SplitLinesTest,
    testing::Values(SplitCase{"crlfTwice", "a\r\n\r\nb", {"a", "", "b"}},
                    SplitCase{"lfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
                    SplitCase{"finalCrlfAddsNothing", "a\r\nb\r\n", {"a", "b"}},
                    SplitCase{"loneCr", "a\rb", {"a", "b"}}, SplitCase{"noFinalBreak", "a\nb", {"a", "b"}},
                    SplitCase{"nulCutsTheText", std::string("a\nb\0c\nd", 7), {"a", "b"}},
                    SplitCase{"empty", "", {}}, SplitCase{"onlyBreak", "\r\n", {""}},
                    SplitCase{"bomStaysInFirstLine", "\xef\xbb\xbfx", {"\xef\xbb\xbfx"}},
                    SplitCase{"highBytesKept", "\xe9t\xe9", {"\xe9t\xe9"}}),
    [](const auto& info) { return info.param.name; });

TEST(JoinLines, EveryLineEndsInCrLf) {
    EXPECT_EQ(JoinLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
    EXPECT_EQ(JoinLines({}), "");
}

TEST(ReadDataFile, MissingFileOrFolderCannotBeOpened) {
    TempFolder dir;
    const std::string missing = dir.str() + "/nothing.txt";
    try {
        ReadDataFile(missing);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + missing);
    }
    EXPECT_THROW(ReadDataFile(dir.str()), Error) << "a folder is not a data file";
    EXPECT_THROW(ReadDataFile(dir.str() + "/"), Error);
}

class WriteDataFileTest : public testing::Test {
protected:
    TempFolder dir;
    // dir must stay declared above path: members are initialised in order of declaration, and this
    // initialiser calls dir.str().
    std::string path = dir.str() + "/Units.txt";

    // Does not descend, so a left-over folder shows up as one name. Directory order is
    // unspecified, so comparing the result with an exact list is sound for at most one name.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().filename() != "Units.txt" && e.path().filename() != "link.txt")
                names.push_back(e.path().filename().string());
        return names;
    }
};

TEST_F(WriteDataFileTest, WritesCrLfAndReadsBack) {
    WriteDataFile({"a", "b ; c"}, path);
    EXPECT_EQ(dir.Read("Units.txt"), "a\r\nb ; c\r\n");
    EXPECT_EQ(ReadDataFile(path), (Lines{"a", "b ; c"}));
    WriteDataFile({}, path);
    EXPECT_EQ(dir.Read("Units.txt"), "");
    EXPECT_TRUE(Leftovers().empty());
}

// A failing step, or a write that fails after its first `afterBytes` bytes.
struct Failure {
    const char* name;
    WriteStep step;
    size_t afterBytes = 0;
};

// Fails the write at `failure`, and its restore at `restore` when given.
WriteFault FailAt(const Failure& failure, const std::optional<Failure>& restore = std::nullopt) {
    // Captures by value, since the returned function outlives both arguments, which callers may
    // pass as temporaries.
    return [=](WritePoint& at) {
        for (const Failure& f : {failure, restore.value_or(failure)}) {
            if (at.step != f.step) continue;
            if (at.written >= f.afterBytes) return true;
            // Shortens the coming piece so that the write stops exactly at the limit and the next
            // call fails. With afterBytes 5 and 16 bytes to write, the call at written 0 cuts the
            // piece to 5, and the call at written 5 returns true.
            at.piece = std::min(at.piece, f.afterBytes - at.written);
        }
        return false;
    };
}

// Turns a thrown Error into its text for comparison. A write that succeeds gives "no error", and
// an exception of another type passes through and fails the test.
std::string ErrorOf(const Lines& lines, const std::string& path, const WriteFault& fault) {
    try {
        WriteDataFile(lines, path, fault);
    } catch (const Error& e) {
        return e.what();
    }
    return "no error";
}

TEST_F(WriteDataFileTest, AFailureAtAnyStepKeepsTheOriginalWhole) {
    const Failure failures[] = {{"CreateTemporary", WriteStep::CreateTemporary},
                                {"WriteBytes", WriteStep::WriteBytes},
                                {"WriteBytesPartWay", WriteStep::WriteBytes, 5},
                                {"Flush", WriteStep::Flush},
                                {"Replace", WriteStep::Replace}};
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        dir.Write("Units.txt", "original\r\n");
        EXPECT_EQ(ErrorOf({"new and longer"}, path, FailAt(failure)), "Cannot create file " + path);
        EXPECT_EQ(dir.Read("Units.txt"), "original\r\n");
        EXPECT_TRUE(Leftovers().empty()) << "no temporary file is left behind";
    }
}

// Not on Windows: permission bits are POSIX's, and creating a symbolic link
// there needs a privilege that test runs do not have.
#ifndef _WIN32
TEST_F(WriteDataFileTest, KeepsPermissionsAndWritesThroughSymbolicLinks) {
    dir.Write("Units.txt", "old\r\n");
    ::chmod(path.c_str(), 0640);
    // The link target is relative, so the system resolves it against the link's own folder and not
    // the working directory.
    std::filesystem::create_symlink("Units.txt", dir.path() / "link.txt");
    WriteDataFile({"via link"}, dir.str() + "/link.txt");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link.txt")) << "the link itself survives";
    EXPECT_EQ(dir.Read("Units.txt"), "via link\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // 0640 differs from the 0644 that a new file gets under the common umask 022, so losing the
    // old mode in a replace would show here.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

#endif

TEST_F(WriteDataFileTest, RemovesStaleTemporariesOfTheSameFile) {
#ifdef _WIN32
    const std::string hidden = "";  // a leading dot hides nothing there
#else
    const std::string hidden = ".";
#endif
    dir.Write(hidden + "Units.txt" + std::string(kTemporaryInfix) + "abc123", "half a file");
    // The same infix after another file's name: the clean-up has to match the file name too, not
    // just the infix.
    dir.Write(hidden + "Other.txt" + std::string(kTemporaryInfix) + "xyz", "not ours");
    WriteDataFile({"x"}, path);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{hidden + "Other.txt" + std::string(kTemporaryInfix) + "xyz"});
}

// A temporary that a running write holds is another copy's work in progress:
// only one that nobody holds is stale.
TEST_F(WriteDataFileTest, LeavesTheTemporaryThatAnotherWriteHolds) {
#ifdef _WIN32
    const std::string live = "Units.txt" + std::string(kTemporaryInfix) + "live";
    dir.Write(live, "half a file");
    // As the writer holds it: open, shared for nothing but its own rename.
    HANDLE writer = CreateFileA((dir.str() + "/" + live).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    auto release = [&] { CloseHandle(writer); };
#else
    const std::string live = "." + std::string("Units.txt") + std::string(kTemporaryInfix) + "live";
    dir.Write(live, "half a file");
    const int writer = ::open((dir.str() + "/" + live).c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    // The lock belongs to the open file description, not to the process, so it conflicts with a
    // lock tried through another open of the same file. That lets one process play both writers.
    // LOCK_NB fails at once instead of hanging.
    ASSERT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);
    auto release = [&] { ::close(writer); };
    // A folder made whole before it is renamed into place, held the same way.
    const std::string liveFolder = ".Units.txt" + std::string(kTemporaryInfix) + "folder";
    dir.Write(liveFolder + "/inside.txt", "x");
    const int folderWriter = ::open((dir.str() + "/" + liveFolder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(folderWriter, LOCK_EX | LOCK_NB), 0);
#endif
    WriteDataFile({"x"}, path);
    RemoveStaleTemporaries(path);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / live));  // (not readable while held, on Windows)
#ifndef _WIN32
    EXPECT_EQ(dir.Read(liveFolder + "/inside.txt"), "x");
    ::close(folderWriter);
#endif
    release();
    WriteDataFile({"y"}, path);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(Leftovers().empty()) << Leftovers().front();
    EXPECT_EQ(dir.Read("Units.txt"), "y\r\n");
}

// Commit puts the folder in place whole, or finds the place taken and leaves
// what stands there alone.
TEST_F(WriteDataFileTest, NewFolderAppearsWholeOrFindsThePlaceTaken) {
    struct Row {
        const char* name;
        void (*arrange)(const TempFolder&);
        bool placed;
    };
    // The empty folder is a case of its own because a plain POSIX rename silently replaces an
    // empty folder and would report success there.
    const Row rows[] = {
        {"nothing there", [](const TempFolder&) {}, true},
        {"a folder with files", [](const TempFolder& d) { d.Write("New/mine.txt", "mine"); }, false},
        {"an empty folder", [](const TempFolder& d) { std::filesystem::create_directory(d.path() / "New"); }, false},
        {"a file", [](const TempFolder& d) { d.Write("New", "mine"); }, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TempFolder d;
        r.arrange(d);
        const auto before = quorvan::test::FolderTree(d.path());
        {
            // The inner block ends this object's life before the checks, so they also see what its
            // destructor did after a refused Commit.
            NewFolder folder(d.str() + "/New");
            // NUL, a high byte and a lone LF reveal text handling on the way. The length is given
            // because a literal would end at its NUL.
            WriteFileBytes(std::string("\0\xff\n", 3), folder.Temporary() + "/a.bin");
            std::filesystem::create_directories(folder.Temporary() + "/Sub/Deeper");
            WriteFileBytes("b", folder.Temporary() + "/Sub/Deeper/b.txt");
            EXPECT_EQ(folder.Commit(), r.placed);
        }
        if (r.placed)
            EXPECT_EQ(quorvan::test::FolderTree(d.path()),
                      (std::map<std::string, std::string>{{"New/a.bin", std::string("\0\xff\n", 3)},
                                                          {"New/Sub/Deeper/b.txt", "b"}}));
        else
            EXPECT_EQ(quorvan::test::FolderTree(d.path()), before) << "the temporary went, what stood there stayed";
        // No temporary beside it either.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d.path()), std::filesystem::directory_iterator()), 1);
    }
}

TEST_F(WriteDataFileTest, AFolderInThePlaceOfTheFileCannotBeCreated) {
    std::filesystem::create_directory(path);
    EXPECT_THROW(WriteDataFile({"x"}, path), Error);
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

// New files get what the process umask leaves of 0666, as from any other
// program; the umask is never changed on the way, not even for a moment.
#ifdef __linux__
namespace {
int umaskCalls = 0;
}

// Every umask call in this program, ours and the libraries', lands here.
extern "C" mode_t umask(mode_t mask) noexcept {
    ++umaskCalls;
    // Goes straight to the kernel, because this definition stands in for the C library's umask and
    // calling that by name would recurse.
    return static_cast<mode_t>(::syscall(SYS_umask, mask));
}

TEST_F(WriteDataFileTest, NewFileTakesTheUmaskWhichIsNeverChanged) {
    for (const mode_t mask : {027, 022, 077, 0}) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << mask);
        const mode_t before = ::umask(mask);
        // Read after the test's own umask call and compared before the mask is restored, so the
        // difference covers the write alone.
        const int calls = umaskCalls;
        // The file has to be new in each round, since a replaced file keeps the permissions it
        // had.
        std::filesystem::remove(path);
        WriteDataFile({"new"}, path);
        EXPECT_EQ(umaskCalls, calls) << "the write looked at or changed the umask";
        ::umask(before);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // Umask 027 leaves 0640, 022 leaves 0644, 077 leaves 0600 and 0 leaves 0666. Masking with
        // 07777 also catches stray set-id or sticky bits.
        EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);
        EXPECT_EQ(dir.Read("Units.txt"), "new\r\n");
    }
}
#endif

#ifndef _WIN32

// A folder that takes no new files, holding a file that takes writes: the
// file is written in place.
class InPlaceWriteTest : public WriteDataFileTest {
protected:
    static constexpr const char* kOriginal = "original line one\r\noriginal line two\r\n";

    void SetUp() override {
        dir.Write("Units.txt", kOriginal);
        // Tells an in-place write from a replace: a temporary renamed into place would bring its
        // own inode.
        inode_ = Inode();
        // Permission bits bind nobody when the tests run as root: there the
        // seam makes creating the temporary fail as the folder would, and the
        // rest of the write runs the same.
        ::chmod(dir.str().c_str(), 0555);
        const std::string probe = dir.str() + "/probe";
        // O_EXCL makes success mean that this call created the probe, so unlinking it afterwards
        // removes nothing that stood there before.
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        folderRefuses_ = fd < 0;
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.c_str());
        }
    }
    // Deleting an entry needs write permission on its folder, so the bits come back before the
    // fixture's members are destroyed.
    void TearDown() override { ::chmod(dir.str().c_str(), 0755); }

    // `fault` over a folder that refuses new files; records the steps.
    WriteFault InPlace(const WriteFault& fault = {}) {
        return [this, fault](WritePoint& at) {
            // A write in pieces calls here several times for one step; recording the call at
            // written 0 gives it one entry.
            if (at.written == 0) steps_.push_back(at.step);
            if (at.step == WriteStep::CreateTemporary && !folderRefuses_) {
                at.error = EACCES;
                return true;
            }
            // An empty std::function tests false, so the default argument injects no failure;
            // calling it would throw.
            return fault && fault(at);
        };
    }

    ino_t Inode() const {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
    }

    ino_t inode_ = 0;
    bool folderRefuses_ = false;
    std::vector<WriteStep> steps_;
};

TEST_F(InPlaceWriteTest, WritesOverTheOldBytesAndCutsOnlyOnceTheNewAreOnDisk) {
    const std::string original = kOriginal;
    const Lines shorter = {"new"}, longer = {"a new line that is longer than the whole original file"};
    // The new contents take 5, 56, 0 and 38 bytes against the old 38, so they are shorter, longer,
    // empty and equally long.
    for (const Lines& lines : {shorter, longer, Lines{}, Lines{"original line one", "original line TWO"}}) {
        const std::string expected = JoinLines(lines);
        SCOPED_TRACE(expected);
        dir.Write("Units.txt", original);
        steps_.clear();
        std::string atWrite, atTruncate;
        WriteDataFile(lines, path, InPlace([&](WritePoint& at) {
                          // Each call overwrites atWrite, so a write in several pieces would leave
                          // a partly new text here and fail the check below.
                          if (at.step == WriteStep::WriteBytes) atWrite = dir.Read("Units.txt");
                          if (at.step == WriteStep::Truncate) atTruncate = dir.Read("Units.txt");
                          return false;
                      }));
        EXPECT_EQ(dir.Read("Units.txt"), expected);
        EXPECT_EQ(atWrite, original) << "nothing is cut before the new bytes are written";
        // For "new" the file shows "new\r\n" and then the old bytes from index 5 on. For the
        // 56-byte text the minimum is 38, the original's end, where substr gives an empty text; a
        // start beyond it would throw.
        EXPECT_EQ(atTruncate, expected + original.substr(std::min(expected.size(), original.size())))
            << "the new bytes lie over the old ones until the cut";
        // The temporary is tried first, and its refusal leads to writing in place. With the flush
        // before the cut, a crash between them leaves the new bytes on disk, followed by whatever
        // old ones were longer.
        EXPECT_EQ(steps_, (std::vector<WriteStep>{WriteStep::CreateTemporary, WriteStep::WriteBytes, WriteStep::Flush,
                                                  WriteStep::Truncate}));
        EXPECT_EQ(Inode(), inode_) << "the same file, written in place";
        EXPECT_TRUE(Leftovers().empty());
    }
}

TEST_F(InPlaceWriteTest, AFailureAtAnyStepPutsTheOriginalBack) {
    // A stop at 7 has damaged the start of the old 38 bytes. A stop at 50 has also grown the file,
    // so the restore must shorten it again.
    const Failure failures[] = {{"WriteBytes", WriteStep::WriteBytes},
                                {"WriteBytesPartWay", WriteStep::WriteBytes, 7},
                                {"WriteBytesPastTheOldEnd", WriteStep::WriteBytes, 50},
                                {"Flush", WriteStep::Flush},
                                {"Truncate", WriteStep::Truncate}};
    const Lines shorter = {"new"}, longer = {"a new line that is longer than the whole original file", "and more"};
    for (const Failure& failure : failures) {
        for (const Lines& lines : {shorter, longer}) {
            SCOPED_TRACE(std::string(failure.name) + " writing " + lines[0]);
            // A failure point at or past the end never strikes. "new" makes 5 bytes, so the rows
            // at 7 and 50 are skipped for it; the longer text makes 66.
            if (failure.afterBytes >= JoinLines(lines).size()) continue;
            dir.Write("Units.txt", kOriginal);
            steps_.clear();
            EXPECT_EQ(ErrorOf(lines, path, InPlace(FailAt(failure))), "Cannot create file " + path);
            EXPECT_EQ(dir.Read("Units.txt"), kOriginal);
            EXPECT_EQ(steps_.back(), WriteStep::RestoreFlush) << "the original was put back and flushed";
            EXPECT_EQ(Inode(), inode_);
            EXPECT_TRUE(Leftovers().empty());
        }
    }
}

TEST_F(InPlaceWriteTest, AFailedRestoreStillReportsTheWriteAsFailed) {
    const Lines longer = {"a new line that is longer than the whole original file"};
    const Failure restores[] = {{"RestoreBytes", WriteStep::RestoreBytes},
                                {"RestoreBytesPartWay", WriteStep::RestoreBytes, 9},
                                {"RestoreFlush", WriteStep::RestoreFlush}};
    for (const Failure& restore : restores) {
        SCOPED_TRACE(restore.name);
        dir.Write("Units.txt", kOriginal);
        // The write stops after 30 bytes, inside the old 38, and then the restore fails as well.
        // The content is not checked at this point, since a failed restore promises nothing about
        // it.
        EXPECT_EQ(ErrorOf(longer, path, InPlace(FailAt({"WriteBytesPartWay", WriteStep::WriteBytes, 30}, restore))),
                  "Cannot create file " + path);
        // The next write that works leaves the file whole again.
        WriteDataFile({"after"}, path, InPlace());
        EXPECT_EQ(dir.Read("Units.txt"), "after\r\n");
    }
}

TEST_F(InPlaceWriteTest, AFileThatCannotBeReadIsNotWrittenWithNoWayBack) {
    if (!folderRefuses_) GTEST_SKIP() << "running as root, who reads any file whatever its permissions";
    ::chmod(path.c_str(), 0200);
    // Mode 0200 allows writing but not reading, so the old bytes cannot be kept for a restore and
    // the write must give up before touching the file. No fault is needed, as the folder itself
    // refuses the temporary.
    EXPECT_EQ(ErrorOf({"new"}, path, {}), "Cannot create file " + path);
    ::chmod(path.c_str(), 0600);
    EXPECT_EQ(dir.Read("Units.txt"), kOriginal);
}

#endif
