#include "data/UserDataFolder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <system_error>

#include "data/Sha256.h"
#include "text/Error.h"

namespace quorvan {

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) ThrowCannotOpen(file.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) ThrowCannotOpen(file.string());
    return std::move(bytes).str();
}

// A name no other process picks at the same moment.
std::string UniqueSuffix() {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return std::to_string(random()) + "-" + std::to_string(ticks) + "-" + std::to_string(counter++);
}

// A new file with the system's default permissions (a copy of a read-only
// shipped file must stay writable for Save).
void WriteNewFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) ThrowCannotCreate(file.string());
}

// Whole or not at all: a reader sees the old file or the new one.
void ReplaceFile(const fs::path& file, const std::string& bytes) {
    const fs::path temp = file.string() + ".new-" + UniqueSuffix();
    try {
        WriteNewFile(temp, bytes);
        fs::rename(temp, file);
    } catch (...) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        ThrowCannotCreate(file.string());
    }
}

// The shipped files' relative paths with "/" between the parts, in byte order.
std::vector<std::string> ShippedFiles(const fs::path& shipped) {
    std::vector<std::string> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(shipped))
        if (e.is_regular_file()) files.push_back(e.path().lexically_relative(shipped).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

// relative path -> laid hash
std::map<std::string, std::string> ReadStamp(const fs::path& stamp) {
    std::map<std::string, std::string> laid;
    std::ifstream in(stamp, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t space = line.find(' ');
        if (space != std::string::npos) laid[line.substr(space + 1)] = line.substr(0, space);
    }
    return laid;
}

std::string FileHash(const fs::path& file) { return Sha256Hex(ReadBytes(file)); }

std::string Join(const fs::path& folder, const std::string& relative) { return (folder / fs::path(relative)).string(); }

std::string ProgramFolder(const std::string& programFilePath) {
    const fs::path folder = fs::path(programFilePath).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// Whether the shipped folder differs from what the stamp says was laid.
bool ShippedIsNewer(const fs::path& shipped, const fs::path& stamp) {
    const std::map<std::string, std::string> laid = ReadStamp(stamp);
    for (const std::string& rel : ShippedFiles(shipped)) {
        const auto it = laid.find(rel);
        if (it == laid.end() || it->second != FileHash(shipped / fs::path(rel))) return true;
    }
    return false;
}

void WriteStamp(const fs::path& stamp, const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    text += '\n';
    std::error_code ec;
    if (fs::exists(stamp, ec) && ReadBytes(stamp) == text) return;
    ReplaceFile(stamp, text);
}

// A byte copy of the shipped folder at dest, which does not exist yet.
bool CreateFromShipped(const fs::path& shipped, const fs::path& dest, const fs::path& stamp) {
    std::error_code ec;
    fs::create_directories(dest.parent_path(), ec);
    const fs::path temp = dest.string() + ".new-" + UniqueSuffix();
    std::vector<std::string> laid;
    try {
        fs::create_directories(temp);
        for (const std::string& rel : ShippedFiles(shipped)) {
            const fs::path to = temp / fs::path(rel);
            fs::create_directories(to.parent_path());
            const std::string bytes = ReadBytes(shipped / fs::path(rel));
            WriteNewFile(to, bytes);
            laid.push_back(Sha256Hex(bytes) + " " + rel);
        }
        fs::rename(temp, dest);
    } catch (...) {
        fs::remove_all(temp, ec);
        // Another copy of the program, started at the same moment, may have made it.
        return IsFolder(dest.string());
    }
    try {
        WriteStamp(stamp, laid);
    } catch (...) {
        // Without a stamp the next start stamps the files still equal to the shipped ones.
    }
    return true;
}

}  // namespace

DataFolderChoice LocateDataFolder(const std::string& programFilePath, const std::string& userDataHome) {
    DataFolderChoice choice;
    choice.paths = MakeDataPaths(programFilePath);
    if (IsFolder(choice.paths.dataFolder) || userDataHome.empty()) return choice;

    const fs::path home = fs::path(userDataHome) / "quorvan";
    const std::string user = (home / kDataFolderName).string();
    const std::string shipped =
        (fs::path(ProgramFolder(programFilePath)) / ".." / "share" / "quorvan" / kDataFolderName).lexically_normal().string();
    if (!IsFolder(user) && !IsFolder(shipped)) return choice;
    choice.paths = DataPathsForFolder(user);
    choice.shippedFolder = shipped;
    choice.stampFile = (home / kStampFileName).string();
    return choice;
}

LayReport LayDataFolder(const std::string& shippedFolder, const std::string& dest, const std::string& stampFile) {
    const fs::path shipped(shippedFolder), to(dest);
    const std::map<std::string, std::string> laid = ReadStamp(stampFile);
    LayReport report;
    std::vector<std::string> stamp;
    std::vector<std::string> files;
    try {
        files = ShippedFiles(shipped);
    } catch (const fs::filesystem_error&) {
        ThrowCannotOpen(shippedFolder);
    }
    for (const std::string& rel : files) {
        const fs::path src = shipped / fs::path(rel), dst = to / fs::path(rel);
        const std::string bytes = ReadBytes(src);
        const std::string srcHash = Sha256Hex(bytes);
        const auto entry = laid.find(rel);
        const std::string laidHash = entry == laid.end() ? std::string() : entry->second;

        std::error_code ec;
        if (!fs::exists(dst, ec)) {
            fs::create_directories(dst.parent_path(), ec);
            ReplaceFile(dst, bytes);
            report.added.push_back(rel);
            stamp.push_back(srcHash + " " + rel);
            continue;
        }
        const std::string dstHash = FileHash(dst);
        if (dstHash == srcHash) {
            stamp.push_back(srcHash + " " + rel);
        } else if (dstHash == laidHash) {
            ReplaceFile(dst, bytes);
            report.refreshed.push_back(rel);
            stamp.push_back(srcHash + " " + rel);
        } else {
            report.kept.push_back(rel);
            if (!laidHash.empty()) stamp.push_back(laidHash + " " + rel);
        }
    }
    WriteStamp(stampFile, stamp);
    return report;
}

bool PrepareDataFolder(const DataFolderChoice& choice) {
    if (choice.shippedFolder.empty()) return true;
    const fs::path dest(choice.paths.dataFolder);
    try {
        if (!IsFolder(dest.string())) {
            if (!IsFolder(choice.shippedFolder)) return false;
            return CreateFromShipped(choice.shippedFolder, dest, choice.stampFile);
        }
        if (IsFolder(choice.shippedFolder) && ShippedIsNewer(choice.shippedFolder, choice.stampFile))
            LayDataFolder(choice.shippedFolder, dest.string(), choice.stampFile);
    } catch (...) {
        // An upgrade that could not finish leaves every file whole (each is
        // replaced at once or not at all): the folder is still the user's.
    }
    return true;
}

DataFolderChoice ResolveDataFolder(const std::string& programFilePath, const std::string& userDataHome) {
    DataFolderChoice choice = LocateDataFolder(programFilePath, userDataHome);
    PrepareDataFolder(choice);
    return choice;
}

std::vector<KeptFile> KeptBackFiles(const DataFolderChoice& choice) {
    std::vector<KeptFile> kept;
    if (choice.shippedFolder.empty() || !IsFolder(choice.shippedFolder) || !IsFolder(choice.paths.dataFolder))
        return kept;
    const std::map<std::string, std::string> laid = ReadStamp(choice.stampFile);
    const fs::path shipped(choice.shippedFolder), user(choice.paths.dataFolder);
    for (const std::string& rel : ShippedFiles(shipped)) {
        const fs::path mine = user / fs::path(rel);
        std::error_code ec;
        if (!fs::is_regular_file(mine, ec)) continue;
        const std::string shippedHash = FileHash(shipped / fs::path(rel)), userHash = FileHash(mine);
        const auto entry = laid.find(rel);
        const std::string laidHash = entry == laid.end() ? std::string() : entry->second;
        // Changed by the user, and the shipped one is not what it was made from.
        if (userHash != shippedHash && userHash != laidHash && shippedHash != laidHash)
            kept.push_back({Join(user, rel), Join(shipped, rel)});
    }
    return kept;
}

}  // namespace quorvan
