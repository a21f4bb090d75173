// Where the data folder is, and the user's own copy of the shipped folder.
//
// The data folder is found in this order:
//  1. a "QuorvanData" folder beside the program (a build folder, an unpacked
//     portable folder): used where it lies, with the path texts of
//     MakeDataPaths;
//  2. otherwise the user's folder <user data home>/quorvan/QuorvanData, where
//     the user data home is $XDG_DATA_HOME, or ~/.local/share when that is
//     unset (system/UserDataHome.h). It is made from the shipped folder
//     <program's folder>/../share/quorvan/QuorvanData, which is only ever
//     read. Its stamp lies beside it, outside the folder the user edits:
//     <user data home>/quorvan/QuorvanData.laid, and beside that the record of
//     what the last start compared, QuorvanData.seen;
//  3. with no usable user data home (an empty or relative one), the shipped
//     folder as it is, with paths.readOnly set: read, never written (Save
//     refuses it with "Cannot create file");
//     The same when the user's folder does not exist and cannot be made (a
//     home under a file, read-only or full): the user is told why;
//  4. with neither the user's folder nor a shipped folder to make it from,
//     the folder beside the program (1) all the same: the load reports it
//     missing, exactly as when a portable folder has lost its data.
// On Windows only 1 (and 4): the program is a portable folder, and 2 and 3
// are the XDG installed layout.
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
//    But in the user's folder, where a copy of each file is kept as it was
//    laid (QuorvanData.laid-copies beside the stamp), a file that differs
//    from its copy only in what Save writes (the default marks and the three
//    option values; blanks before an entry aside) takes the shipped file with
//    the user's saved choices put in by Save's own passes, and is stamped
//    with the shipped hash. A folder laid before copies were kept has none,
//    and keeps its changed files.
// Files that are not shipped are never touched. The stamp is rewritten whole.
// The files an upgrade kept although the shipped one changed are said once:
// QuorvanData.told beside the stamp notes those the user was told of.
// Here, not in the build's script: a shipped name that the user's folder holds
// as something other than a readable file (a named pipe, a folder) is left
// alone and reported, its stamp line kept.
//
// When the user's folder is laid again: at a start that finds a shipped file
// whose hash differs from its stamp line (an upgrade), or that has none. A
// file the user changed keeps such a line for good, so the start also keeps a
// record of what it compared: the stamp's hash, each shipped file's identity,
// size and times, and the identity, size and time of the user's files whose
// lines differ. While that record still holds, nothing shipped has changed
// and the start reads no file but the stamp and the record and writes
// nothing. A shipped file changed less than a few seconds before it was looked
// at is not trusted to this record (a change in the same clock tick would not
// show); the next start compares it again. The user's own edits, Saves and
// deletions of files whose lines agree are the user's until the next upgrade;
// deleting a kept file brings the shipped one back at the next start.
//
// Writers at the same moment: a Save of another window, or an editor the
// user started, may write a file while the lay looks at it. The lay takes
// the lock that Save takes too (QuorvanData.lock beside the stamp, advisory)
// for the whole of an upgrade, and, for editors that know nothing of it,
// checks that a file it is about to replace is still the one it read (its
// identity, size and modification time): one that changed is the user's and
// is kept, its stamp line as it was. A start that cannot take the lock
// within a few seconds reads the folder as it is and says why.
//
// What survives a kill or a power loss: every file is written through
// WriteFileBytes (a temporary, flushed, renamed over the old one), so each is
// whole, old or new; the stamp and the record come after the files they
// describe. A first copy is made whole as a NewFolder beside the user's folder
// and renamed into place, so a half-made folder never takes its name. A
// laid copy is written after the user's file and before the stamp, and is
// used only while its hash is the stamp's; a file carried over before a kill
// is recognised by its differing from the shipped file only in what Save
// writes.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "data/DataFolder.h"
#include "text/DataFile.h"

namespace quorvan {

struct DataFolderChoice {
    DataPaths paths;
    // For the user's folder only (empty otherwise): what it is made from, its
    // stamp, and the record of the last comparison.
    std::string shippedFolder;
    std::string stampFile;
    std::string seenFile;
    // The copies of the files as they were laid, and the note of the kept
    // files the user has been told of.
    std::string copiesFolder;
    std::string keptNoteFile;
    // Why the folder read is not the user's own although there is a home
    // for it, or why it was not brought up to date; empty when all went
    // well. One sentence in lower case without a full stop, for the program
    // to say once in its run.
    std::string notice;
    // The files an upgrade at this start kept as the user changed them, with
    // how to compare them; said once, after whatever the program shows first.
    std::string keptNotice;
};

inline constexpr const char* kDataFolderName = "QuorvanData";
inline constexpr const char* kStampFileName = "QuorvanData.laid";
inline constexpr const char* kSeenFileName = "QuorvanData.seen";
inline constexpr const char* kLockFileName = "QuorvanData.lock";
inline constexpr const char* kCopiesFolderName = "QuorvanData.laid-copies";
inline constexpr const char* kKeptNoteName = "QuorvanData.told";

// Steps 1 to 4 above; looks at the disk, writes nothing. userDataHome is
// empty when the system has none.
DataFolderChoice LocateDataFolder(const std::string& programFilePath, const std::string& userDataHome);

// Relative paths ("UnitData/Length.txt") of what one lay did.
struct LayReport {
    std::vector<std::string> added;
    std::vector<std::string> refreshed;
    std::vector<std::string> kept;
    std::vector<std::string> skipped;  // not a readable file in dest: left alone
    std::vector<std::string> carried;  // changed by Save only: laid anew with the saved choices
};

// Lays the shipped folder into dest by the lay rule; creates dest as needed.
// Throws Error when a shipped file cannot be read or a file cannot be written;
// what was written by then stays, each file whole.
LayReport LayDataFolder(const std::string& shippedFolder, const std::string& dest, const std::string& stampFile);

// What PrepareDataFolder made of the user's folder.
struct PrepareResult {
    bool ready = true;    // the folder exists, made now or before
    std::string problem;  // why it could not be made, or not brought up to date; empty when all went well
    std::vector<std::string> kept;  // relative paths: kept by an upgrade now, not told of before
    explicit operator bool() const { return ready; }
};

// Makes the user's folder ready (nothing to do for the other layouts): a
// missing folder becomes a byte copy of the shipped one, all of it on disk
// before it takes its name; an existing folder is laid again when the shipped
// folder is newer (see above). Never throws: not ready when the folder could
// not be made. An upgrade that fails half-way leaves the folder usable, says
// why, and is taken up again at the next start. `fault` is the write seam of
// every file write (text/DataFile.h) and of the new folder; `lockWait` how
// long an upgrade waits for the writers' lock.
PrepareResult PrepareDataFolder(const DataFolderChoice& choice, const WriteFault& fault = {},
                                std::chrono::milliseconds lockWait = kWriterLockWait);

// LocateDataFolder and PrepareDataFolder: the one resolution of the window and
// the CLI. A user's folder that cannot be made leaves the shipped folder read
// as it is (paths.readOnly, as without a home); either that or a failed
// upgrade sets `notice`.
DataFolderChoice ResolveDataFolder(const std::string& programFilePath, const std::string& userDataHome);

// The user's files that the lay rule kept although the shipped one differs
// from what the user's was made from, so the user can compare them.
struct KeptFile {
    std::string userFile;
    std::string shippedFile;
};
std::vector<KeptFile> KeptBackFiles(const DataFolderChoice& choice);

}  // namespace quorvan
