// A temporary folder for one test, removed when the test ends.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace quorvan::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return root_; }
    std::string str() const { return root_.string(); }

    // Writes raw bytes to a file below the folder, creating sub-folders.
    void Write(const std::string& relative, std::string_view bytes) const;
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    void Remove(const std::string& relative) const;

private:
    std::filesystem::path root_;
};

// Every file below a folder, by its relative path ('/' between names), with its
// bytes; empty when the folder does not exist.
std::map<std::string, std::string> FolderTree(const std::filesystem::path& root);

}  // namespace quorvan::test
