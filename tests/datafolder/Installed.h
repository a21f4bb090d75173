// An installed layout in a temporary folder, for the tests of the user's own
// data folder.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "data/Sha256.h"
#include "data/UserDataFolder.h"
#include "support/TempFolder.h"

namespace quorvan::test {

namespace fs = std::filesystem;

// What tells a file that was written from one that was not, whatever the
// clock: a replaced file has a new inode, a rewritten one a new mtime.
struct FileMark {
    ino_t inode;
    std::filesystem::file_time_type mtime;
    std::string bytes;
    bool operator==(const FileMark&) const = default;
};
inline std::map<std::string, FileMark> Marks(const fs::path& root) {
    std::map<std::string, FileMark> marks;
    for (const auto& [rel, bytes] : FolderTree(root)) {
        struct stat st {};
        ::stat((root / rel).c_str(), &st);
        marks[rel] = {st.st_ino, fs::last_write_time(root / rel), bytes};
    }
    return marks;
}

// An installed layout in a temporary folder: PREFIX/bin/quorvan (the file
// itself is never needed), the shipped folder under PREFIX/share, and a user
// data home.
struct Installed {
    Installed() {
        Ship("Quorvan.txt", "AutoCalc = Y\n");
        Ship("Dimens.txt", "!Length\nMass\n");
        Ship("UnitData/Length.txt", "<Metre, 1\n>Foot, 3.28\n");
        Ship("UnitData/Mass.txt", "<Gram, 1\n>Kilogram, 0.001\n");
    }
    void Ship(const std::string& rel, const std::string& bytes) { t.Write("prefix/share/quorvan/QuorvanData/" + rel, bytes); }
    std::string Program() const { return (t.path() / "prefix" / "bin" / "quorvan").string(); }
    std::string Home() const { return (t.path() / "home").string(); }
    fs::path Shipped() const { return t.path() / "prefix/share/quorvan/QuorvanData"; }
    fs::path User() const { return t.path() / "home/quorvan/QuorvanData"; }
    fs::path Stamp() const { return t.path() / "home/quorvan/QuorvanData.laid"; }
    std::string UserFile(const std::string& rel) const { return t.Read("home/quorvan/QuorvanData/" + rel); }
    void WriteUser(const std::string& rel, const std::string& bytes) const {
        t.Write("home/quorvan/QuorvanData/" + rel, bytes);
    }
    DataFolderChoice Resolve() const { return ResolveDataFolder(Program(), Home()); }
    std::string StampText() const { return t.Read("home/quorvan/QuorvanData.laid"); }
    std::string StampLine(const std::string& rel) const {
        return Sha256Hex(t.Read("prefix/share/quorvan/QuorvanData/" + rel)) + " " + rel;
    }

    // As a package manager installs a file: a new file renamed into place,
    // with the package's time, long before the start that looks at it (one
    // changed just before is compared again at every start).
    void ShipAsPackage(const std::string& rel, const std::string& bytes) const {
        const std::string rename = "prefix/share/quorvan/QuorvanData/" + rel + ".dpkg-new";
        t.Write(rename, bytes);
        fs::last_write_time(t.path() / rename, PackageTime());
        fs::rename(t.path() / rename, Shipped() / rel);
    }
    void AgeShipped() const {
        for (const auto& e : fs::recursive_directory_iterator(Shipped()))
            if (e.is_regular_file()) fs::last_write_time(e.path(), PackageTime());
    }
    // One time for every file of every package in a test run.
    static fs::file_time_type PackageTime() {
        static const fs::file_time_type time = fs::file_time_type::clock::now() - std::chrono::hours(24 * 30);
        return time;
    }

    // As root installs it: nothing in it writable (root itself is not stopped).
    void ShippedReadOnly(bool readOnly) const {
        const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        fs::permissions(Shipped(), write, readOnly ? fs::perm_options::remove : fs::perm_options::add);
        for (const auto& e : fs::recursive_directory_iterator(Shipped()))
            fs::permissions(e.path(), write, readOnly ? fs::perm_options::remove : fs::perm_options::add);
    }

    TempFolder t;
};

}  // namespace quorvan::test
