// A temporary data folder for one test, removed when the test ends.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "data/DataFolder.h"
#include "support/TempFolder.h"

namespace quorvan::test {

// A data folder "QuorvanData" with a "UnitData" sub-folder inside a TempFolder.
class TempDataFolder : public TempFolder {
public:
    TempDataFolder() { std::filesystem::create_directories(path() / "QuorvanData" / "UnitData"); }
    DataPaths paths() const { return DataPathsForFolder((path() / "QuorvanData").string()); }
    // Relative to the data folder: "Dimens.txt", "UnitData/Length.txt"...
    void WriteData(const std::string& relative, std::string_view bytes) const { Write("QuorvanData/" + relative, bytes); }
    std::string ReadData(const std::string& relative) const { return Read("QuorvanData/" + relative); }
};

}  // namespace quorvan::test
