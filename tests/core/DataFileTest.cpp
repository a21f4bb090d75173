// Reading data files into lines and writing them back without losing them.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "support/TempFolder.h"
#include "text/DataFile.h"
#include "text/Error.h"

using namespace quorvan;
using quorvan::test::TempFolder;

struct SplitCase {
    const char* name;
    std::string bytes;
    Lines lines;
};
class SplitLinesTest : public testing::TestWithParam<SplitCase> {};
TEST_P(SplitLinesTest, Splits) { EXPECT_EQ(SplitLines(GetParam().bytes), GetParam().lines); }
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
    std::string path = dir.str() + "/Units.txt";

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

TEST_F(WriteDataFileTest, AFailureAtAnyStepKeepsTheOriginalWhole) {
    for (const WriteStep failing : {WriteStep::CreateTemporary, WriteStep::WriteBytes, WriteStep::Flush, WriteStep::Replace}) {
        dir.Write("Units.txt", "original\r\n");
        try {
            WriteDataFile({"new"}, path, [&](WriteStep s, const std::string&) { return s == failing; });
            FAIL() << "step " << static_cast<int>(failing);
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot create file " + path);
        }
        EXPECT_EQ(dir.Read("Units.txt"), "original\r\n") << "step " << static_cast<int>(failing);
        EXPECT_TRUE(Leftovers().empty()) << "no temporary file is left behind";
    }
}

TEST_F(WriteDataFileTest, KeepsPermissionsAndWritesThroughSymbolicLinks) {
    dir.Write("Units.txt", "old\r\n");
    ::chmod(path.c_str(), 0640);
    std::filesystem::create_symlink("Units.txt", dir.path() / "link.txt");
    WriteDataFile({"via link"}, dir.str() + "/link.txt");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link.txt")) << "the link itself survives";
    EXPECT_EQ(dir.Read("Units.txt"), "via link\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(WriteDataFileTest, RemovesStaleTemporariesOfTheSameFile) {
    dir.Write("." + std::string("Units.txt") + std::string(kTemporaryInfix) + "abc123", "half a file");
    dir.Write(".Other.txt" + std::string(kTemporaryInfix) + "xyz", "not ours");
    WriteDataFile({"x"}, path);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{".Other.txt" + std::string(kTemporaryInfix) + "xyz"});
}

TEST_F(WriteDataFileTest, AFolderInThePlaceOfTheFileCannotBeCreated) {
    std::filesystem::create_directory(path);
    EXPECT_THROW(WriteDataFile({"x"}, path), Error);
    EXPECT_TRUE(std::filesystem::is_directory(path));
}
