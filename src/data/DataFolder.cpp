#include "data/DataFolder.h"

namespace quorvan {

namespace {
#ifdef _WIN32
constexpr char kSep = '\\';
#else
constexpr char kSep = '/';
#endif
}  // namespace

DataPaths DataPathsForFolder(const std::string& dataFolder) {
    DataPaths p;
    p.dataFolder = dataFolder;
    p.dataPath = p.dataFolder + kSep;
    p.unitDataFolder = p.dataPath + "UnitData";
    p.unitDataPath = p.unitDataFolder + kSep;
    return p;
}

DataPaths MakeDataPaths(const std::string& programFilePath) {
#ifdef _WIN32
    return DataPathsForFolder(programFilePath + "\\..\\QuorvanData");
#else
    const size_t slash = programFilePath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : programFilePath.substr(0, slash);
    return DataPathsForFolder(folder + "/QuorvanData");
#endif
}

}  // namespace quorvan
