// Writes its arguments (argv[1..], each followed by a NUL byte) to the file
// named by QUORVAN_ARGV_RECORD and exits at once. The file appears whole: it is
// written beside its name first and renamed into place. When
// QUORVAN_FOLDER_RECORD names a file too, the current folder goes there first.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
    const char* target = std::getenv("QUORVAN_ARGV_RECORD");
    if (target == nullptr || *target == '\0') return 2;
    std::string record;
    for (int i = 1; i < argc; ++i) {
        record += argv[i];
        record += '\0';
    }
    if (const char* folderTarget = std::getenv("QUORVAN_FOLDER_RECORD"); folderTarget && *folderTarget) {
        std::error_code ec;
        const std::string folder = std::filesystem::current_path(ec).string();
        std::FILE* out = std::fopen(folderTarget, "wb");
        if (out == nullptr) return 1;
        const bool ok = std::fwrite(folder.data(), 1, folder.size(), out) == folder.size();
        if (std::fclose(out) != 0 || !ok || ec) return 1;
    }
    const std::string partial = std::string(target) + ".part";
    std::FILE* out = std::fopen(partial.c_str(), "wb");
    if (out == nullptr) return 1;
    const bool ok = std::fwrite(record.data(), 1, record.size(), out) == record.size();
    if (std::fclose(out) != 0 || !ok) return 1;
    return std::rename(partial.c_str(), target) == 0 ? 0 : 1;
}
