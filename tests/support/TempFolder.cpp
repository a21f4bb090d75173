/*
 * Gives each test a directory of its own under the system's temporary folder and deletes it with
 * the object. The file methods take paths relative to that directory, while FolderTree snapshots
 * any folder as a map that tests can compare.
 */
#include "support/TempFolder.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace quorvan::test {

TempFolder::TempFolder() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("quorvan-test-" + std::to_string(rd()));
        // False means the name is already taken, so another random number is tried; other errors
        // throw.
        if (std::filesystem::create_directory(candidate)) {
            root_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder() {
    // With an error code a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void TempFolder::Write(const std::string& relative, std::string_view bytes) const {
    const auto p = root_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + p.string());
}

// A file that cannot be opened reads as an empty string; Exists tells a missing file from an empty
// one.
std::string TempFolder::Read(const std::string& relative) const {
    std::ifstream in(root_ / relative, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool TempFolder::Exists(const std::string& relative) const { return std::filesystem::exists(root_ / relative); }

void TempFolder::Remove(const std::string& relative) const { std::filesystem::remove_all(root_ / relative); }

// Keys use forward slashes on every platform, such as "UnitData/Mass.txt". Folders get no entry,
// and a missing root gives an empty map.
std::map<std::string, std::string> FolderTree(const std::filesystem::path& root) {
    std::map<std::string, std::string> files;
    if (!std::filesystem::exists(root)) return files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file()) {
            std::ifstream in(e.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            files[e.path().lexically_relative(root).generic_string()] = bytes.str();
        }
    return files;
}

}  // namespace quorvan::test
