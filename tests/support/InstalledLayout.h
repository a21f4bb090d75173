// An installed layout in a temporary folder, as a package lays it out on
// Linux: PREFIX/bin/<program> (the file itself is only needed where a test
// copies a program there), the shipped data folder under
// PREFIX/share/quorvan, and a user data home (what XDG_DATA_HOME names) in
// which the user's own copy is made. For the tests of the user's folder, of
// the window started as installed and of the installed CLI.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "data/Sha256.h"
#include "data/UserDataFolder.h"
#include "support/TempFolder.h"

namespace quorvan::test {

// What tells a file or folder that was written from one that was not,
// whatever the clock and even for root, whom no permission stops: a replaced
// file has a new inode, a rewritten one a new time, a folder in which a name
// was made, renamed or removed a new time.
struct FileMark {
    ino_t inode;
    std::filesystem::file_time_type mtime;
    std::string bytes;  // empty for a folder
    bool operator==(const FileMark&) const = default;
};
inline std::map<std::string, FileMark> Marks(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::map<std::string, FileMark> marks;
    const std::map<std::string, std::string> files = FolderTree(root);
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        struct stat st {};
        ::stat(e.path().c_str(), &st);
        const std::string rel = e.path().lexically_relative(root).generic_string();
        const auto file = files.find(rel);
        marks[rel] = {st.st_ino, fs::last_write_time(e.path()), file == files.end() ? std::string() : file->second};
    }
    return marks;
}

class InstalledLayout {
public:
    // Ships `shipped` (relative path -> bytes); `program` is the program's
    // file name in PREFIX/bin.
    explicit InstalledLayout(const std::map<std::string, std::string>& shipped = {}, std::string program = "quorvan")
        : program_(std::move(program)) {
        for (const auto& [rel, bytes] : shipped) Ship(rel, bytes);
    }
    ~InstalledLayout() { ShippedReadOnly(false); }
    InstalledLayout(const InstalledLayout&) = delete;
    InstalledLayout& operator=(const InstalledLayout&) = delete;

    void Ship(const std::string& rel, std::string_view bytes) const { t.Write(kShipped + rel, bytes); }
    // A whole data folder becomes the shipped one.
    void ShipFolder(const std::filesystem::path& folder) const {
        std::filesystem::create_directories(Shipped().parent_path());
        std::filesystem::copy(folder, Shipped(), std::filesystem::copy_options::recursive);
    }
    std::string Program() const { return (Bin() / program_).string(); }
    std::filesystem::path Bin() const { return t.path() / "prefix/bin"; }
    // The user data home.
    std::string Home() const { return (t.path() / "home").string(); }
    std::filesystem::path Shipped() const { return t.path() / "prefix/share/quorvan/QuorvanData"; }
    std::filesystem::path User() const { return t.path() / "home/quorvan/QuorvanData"; }
    std::filesystem::path Stamp() const { return t.path() / "home/quorvan/QuorvanData.laid"; }
    std::string ShippedFile(const std::string& rel) const { return t.Read(kShipped + rel); }
    std::string UserFile(const std::string& rel) const { return t.Read(kUser + rel); }
    void WriteUser(const std::string& rel, std::string_view bytes) const { t.Write(kUser + rel, bytes); }
    DataFolderChoice Resolve() const { return ResolveDataFolder(Program(), Home()); }
    std::string StampText() const { return t.Read("home/quorvan/QuorvanData.laid"); }
    // The stamp line of a file laid as it is shipped now.
    std::string StampLine(const std::string& rel) const { return Sha256Hex(ShippedFile(rel)) + " " + rel; }

    // As a package manager installs a file: a new file renamed into place,
    // with the package's time, long before the start that looks at it (one
    // changed just before is compared again at every start).
    void ShipAsPackage(const std::string& rel, std::string_view bytes) const {
        const std::string rename = kShipped + rel + ".dpkg-new";
        t.Write(rename, bytes);
        std::filesystem::last_write_time(t.path() / rename, PackageTime());
        std::filesystem::rename(t.path() / rename, Shipped() / rel);
    }
    void AgeShipped() const {
        for (const auto& e : std::filesystem::recursive_directory_iterator(Shipped()))
            if (e.is_regular_file()) std::filesystem::last_write_time(e.path(), PackageTime());
    }
    // One time for every file of every package in a test run.
    static std::filesystem::file_time_type PackageTime() {
        static const std::filesystem::file_time_type time =
            std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 30);
        return time;
    }

    // As root installs it: nothing in it writable (root itself is not stopped).
    void ShippedReadOnly(bool readOnly) const {
        namespace fs = std::filesystem;
        std::error_code ec;
        if (!fs::exists(Shipped(), ec)) return;
        const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        const auto how = readOnly ? fs::perm_options::remove : fs::perm_options::add;
        fs::permissions(Shipped(), write, how);
        for (const auto& e : fs::recursive_directory_iterator(Shipped())) fs::permissions(e.path(), write, how);
    }

    TempFolder t;

private:
    static constexpr const char* kShipped = "prefix/share/quorvan/QuorvanData/";
    static constexpr const char* kUser = "home/quorvan/QuorvanData/";
    std::string program_;
};

// The small data set the tests of the user's folder ship: the options, two
// dimensions and their unit files.
inline const std::map<std::string, std::string>& SmallShippedSet() {
    static const std::map<std::string, std::string> set = {
        {"Quorvan.txt", "AutoCalc = Y\n"},
        {"Dimens.txt", "!Length\nMass\n"},
        {"UnitData/Length.txt", "<Metre, 1\n>Foot, 3.28\n"},
        {"UnitData/Mass.txt", "<Gram, 1\n>Kilogram, 0.001\n"},
    };
    return set;
}

}  // namespace quorvan::test
