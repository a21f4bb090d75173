// A temporary data folder for one test, removed when the test ends.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "data/DataFolder.h"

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

// A data folder "QuorvanData" with a "UnitData" sub-folder inside a TempFolder.
class TempDataFolder : public TempFolder {
public:
    TempDataFolder();
    DataPaths paths() const { return DataPathsForFolder((path() / "QuorvanData").string()); }
    // Relative to the data folder: "Dimens.txt", "UnitData/Length.txt"...
    void WriteData(const std::string& relative, std::string_view bytes) const { Write("QuorvanData/" + relative, bytes); }
    std::string ReadData(const std::string& relative) const { return Read("QuorvanData/" + relative); }
};

}  // namespace quorvan::test
