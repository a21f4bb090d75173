// Where the data folder is and the file names inside it.
#pragma once

#include <string>

namespace quorvan {

// The four path texts, fixed once at start-up. Every data-file path is the
// plain concatenation of dataPath or unitDataPath and a file name, and
// messages show paths exactly as built.
struct DataPaths {
    std::string dataFolder;
    std::string dataPath;
    std::string unitDataFolder;
    std::string unitDataPath;
    // A folder that is read but never written (the shipped one, used for want
    // of a home folder): Save refuses to write into it.
    bool readOnly = false;
    // The user's own folder: the file beside it whose lock the program's
    // writers of the folder share (text/DataFile.h, WriterLock). Empty for
    // every other folder.
    std::string lockFile;
};

// From the program file's full path. On Windows the texts are the program
// file + "\..\QuorvanData" (the system resolves "file\.."); elsewhere, where
// "file/.." does not resolve, the program's folder + "/QuorvanData".
DataPaths MakeDataPaths(const std::string& programFilePath);

// The same texts for a data folder given directly (tests, the CLI's --data).
DataPaths DataPathsForFolder(const std::string& dataFolder);

inline constexpr const char* kOptionsFile = "Quorvan.txt";
inline constexpr const char* kDimensionsFile = "Dimens.txt";
inline constexpr const char* kDecimalsFile = "DecDigit.txt";
inline constexpr const char* kDigitsFile = "TotDigit.txt";
inline constexpr const char* kReadMeFile = "ReadMe.txt";
inline constexpr const char* kUnitInfoFile = "UnitInfo.txt";

}  // namespace quorvan
