// Where the data folder is, and the user's own copy of the shipped folder.
//
// The data folder is found in this order:
//  1. a "QuorvanData" folder beside the program (a build folder, an unpacked
//     portable folder): used where it lies, with the path texts of
//     MakeDataPaths;
//  2. otherwise the user's folder <user data home>/quorvan/QuorvanData, where
//     the user data home is $XDG_DATA_HOME (~/.local/share when unset). It is
//     made from the shipped folder <program's folder>/../share/quorvan/QuorvanData,
//     which is only ever read. Its stamp lies beside it, outside the folder the
//     user edits: <user data home>/quorvan/QuorvanData.laid;
//  3. with no user data home at all, or with neither the user's folder nor a
//     shipped folder to make it from, the folder beside the program (1) all
//     the same: the load reports it missing, exactly as when a portable
//     folder has lost its data.
// The CLI's --data DIR comes before all of these.
//
// The lay rule (the one rule for the build's laid folder, cmake/LayDataFolder.cmake,
// and for the user's folder here). The stamp holds one line "<sha256> <relative
// path>" for each file, with the hash of the file as it was laid. For each
// shipped file, in the byte order of the relative paths:
//  - missing in the folder: copied, stamped with its hash (a new shipped file);
//  - equal to the shipped file: stamped with its hash;
//  - equal to its stamped hash: the user has not changed it; refreshed and
//    stamped with the new hash;
//  - anything else: the user changed it (a hand edit, a Save); kept as it is,
//    and its old stamp line kept (none when it had none), so it stays "changed".
// Files that are not shipped are never touched. The stamp is rewritten whole.
//
// A user's folder is laid again at start only when the shipped folder differs
// from its stamp (an upgrade); otherwise nothing is written.
#pragma once

#include <string>
#include <vector>

#include "data/DataFolder.h"

namespace quorvan {

struct DataFolderChoice {
    DataPaths paths;
    // For the user's folder only (empty otherwise): what it is made from, and its stamp.
    std::string shippedFolder;
    std::string stampFile;
};

inline constexpr const char* kDataFolderName = "QuorvanData";
inline constexpr const char* kStampFileName = "QuorvanData.laid";

// Steps 1 to 3 above; looks at the disk, writes nothing. userDataHome is
// empty when the system has none.
DataFolderChoice LocateDataFolder(const std::string& programFilePath, const std::string& userDataHome);

// Relative paths ("UnitData/Length.txt") of what one lay did.
struct LayReport {
    std::vector<std::string> added;
    std::vector<std::string> refreshed;
    std::vector<std::string> kept;
};

// Lays the shipped folder into dest by the lay rule; creates dest as needed.
// Throws Error when a file cannot be read or written.
LayReport LayDataFolder(const std::string& shippedFolder, const std::string& dest, const std::string& stampFile);

// Makes the user's folder ready (nothing to do for the other layouts): a
// missing folder becomes a byte copy of the shipped one, made under a
// temporary name and renamed, so a failure never leaves a half-made folder
// that later looks valid; an existing folder is laid again when the shipped
// folder is newer. Never throws: false when the folder could not be made, and
// the load then reports the data folder missing.
bool PrepareDataFolder(const DataFolderChoice& choice);

// LocateDataFolder and PrepareDataFolder: the one resolution of the window and the CLI.
DataFolderChoice ResolveDataFolder(const std::string& programFilePath, const std::string& userDataHome);

// The user's files that the lay rule kept although the shipped one differs
// from what the user's was made from, so the user can compare them.
struct KeptFile {
    std::string userFile;
    std::string shippedFile;
};
std::vector<KeptFile> KeptBackFiles(const DataFolderChoice& choice);

}  // namespace quorvan
