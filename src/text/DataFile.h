// Reading a data file into lines and writing lines back, without losing the
// user's file when a write fails half-way.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "text/Text.h"

namespace quorvan {

// "Cannot open file %s" and "Cannot create file %s": the path is shown exactly as built.
[[noreturn]] void ThrowCannotOpen(const std::string& path);
[[noreturn]] void ThrowCannotCreate(const std::string& path);

// Splits bytes into lines: CR, LF and CR LF end a line (LF CR is two breaks),
// a NUL ends the text, a final break adds no empty line. No charset conversion.
Lines SplitLines(std::string_view bytes);

// The bytes of a written file: every line followed by CR LF.
std::string JoinLines(const Lines& lines);

// Reads the file whole. Anything that is not a readable regular file (a folder
// included) raises "Cannot open file <path>".
std::string ReadFileBytes(const std::string& path);
Lines ReadDataFile(const std::string& path);

// The points of a write at which a test seam is asked, in order. Through a
// temporary file: CreateTemporary, WriteBytes, Flush, Replace. In place (see
// WriteDataFile): WriteBytes, Flush, Truncate, and after a failure of any of
// those RestoreBytes, RestoreFlush.
enum class WriteStep { CreateTemporary, WriteBytes, Flush, Replace, Truncate, RestoreBytes, RestoreFlush };

// Where a write stands when the seam is asked: before each step, and within
// the steps that write bytes (WriteBytes, RestoreBytes) before each piece of
// them. Without a seam every step writes its bytes in one piece.
struct WritePoint {
    WriteStep step;
    const std::string& path;  // as WriteDataFile was given it
    size_t written = 0;       // bytes this step has written so far
    // The bytes of the coming piece. The seam may lower it (to 1 at least) to
    // stop part-way: it is asked again once that many are written.
    size_t piece = 0;
    // At CreateTemporary, the system error that a failure stands for (EIO
    // when left 0): EACCES or EPERM, a folder that takes no new files, sends
    // the write in place.
    int error = 0;
};

// A test seam: returns true to fail the write at that point, as the system
// would; it may also end the process there. Costs nothing when empty.
using WriteFault = std::function<bool(WritePoint& at)>;

// Writes the lines (each followed by CR LF) to a temporary file beside the
// target, flushes it to disk and renames it over the target, keeping the
// target's permissions and writing through a symbolic link. A new file gets
// 0666 less the process umask, as any new file does; the umask itself is
// never touched (another thread may be creating files meanwhile). Any failure
// raises "Cannot create file <path>" and leaves the original intact, even when
// the process is killed half-way.
//
// Where the folder takes no new files but the file takes writes (on POSIX
// systems; Windows refuses such a write), the file is written in place: its
// bytes are read and held, the new bytes are written over them from the start
// and flushed, and only then is the file cut to its new length and flushed
// again. An error at any of those steps (a full disk, a failing device) writes
// the held bytes back, cuts the file to its old length and flushes it, then
// raises "Cannot create file <path>"; if that restore fails too, the same error
// is raised and the file may hold anything. What the in-place write cannot
// survive is the end of the process (a kill, a power loss) between the first
// byte written and the cut: the file then holds the new bytes followed by the
// rest of the old ones, or a mix of both. A file we may write but not read is
// refused, as it could not be restored.
void WriteDataFile(const Lines& lines, const std::string& path, const WriteFault& fault = {});

// The same write of bytes as they are, with no line breaks added (the user's
// data folder copies shipped files byte for byte).
void WriteFileBytes(std::string_view bytes, const std::string& path, const WriteFault& fault = {});

// Asked at the last moment before the new bytes take the file's place.
using StillWanted = std::function<bool()>;

// WriteFileBytes for a caller that decided on the write from what the file
// held: `stillWanted` (when given) is asked after the seam's Replace step,
// just before the rename (or before the first byte of a write in place).
// When it says no, the file is left as it is, the temporary goes, and the
// result is false; true when the file was written.
bool WriteFileBytesIf(std::string_view bytes, const std::string& path, const StillWanted& stillWanted,
                      const WriteFault& fault = {});

// How long one of the program's writers waits for another's lock.
inline constexpr std::chrono::milliseconds kWriterLockWait{5000};

// The lock that the program's own writers of a folder take on one file beside
// it (made when missing): the lay of an upgrade and Save, so that neither
// writes over what the other has just decided on. Advisory (an editor is not
// stopped by it) and released with the process however it ends. Held from
// construction to destruction; others wait for it at most `wait`. Where no
// lock file can be made or the file system has no locks, it counts as held:
// there is nothing to share it with. On Windows it is never taken: the
// program there reads its portable folder, which nothing lays.
class WriterLock {
public:
    WriterLock(const std::string& lockFile, std::chrono::milliseconds wait);
    ~WriterLock();
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

    // False when another writer held it for the whole wait.
    bool Held() const { return held_; }

private:
    bool held_ = true;
    int fd_ = -1;
};

// The temporary files and folders made beside `path` carry this infix after
// the name: "." + name + infix + random letters on POSIX systems, name +
// infix + the process number and a count on Windows.
inline constexpr std::string_view kTemporaryInfix = ".quorvan-tmp-";

// Removes the temporaries beside `path` that no running write holds: those an
// interrupted write left behind. A write holds its temporary from the moment
// it exists until it is renamed (an advisory lock on POSIX systems; on Windows
// the open file, which others may not open for themselves), so another copy
// of the program writing the same file at the same moment keeps its own. On a
// file system without locks nothing is taken for stale. WriteFileBytes does
// this itself; a caller that decides not to write a file calls it so that
// leftovers still go. Never fails.
void RemoveStaleTemporaries(const std::string& path);

// Flushes a folder's list of names to disk, so that files made, renamed or
// removed in it stay so after a power loss. Returns false when that failed;
// does nothing and returns true where the system has no such flush (Windows).
bool SyncFolder(const std::string& folder);

// A folder that appears whole or not at all: made under a temporary name
// beside `path`, filled by the caller, and renamed to `path` by Commit once
// everything in it is on disk. Destroyed without a Commit, it removes the
// temporary. On POSIX systems it is held like a temporary file, and
// RemoveStaleTemporaries removes one that a kill left behind.
class NewFolder {
public:
    // Removes stale temporaries beside `path`, then makes the temporary. The
    // seam is asked at CreateTemporary here and at Flush and Replace in
    // Commit, with `path`. Raises "Cannot create file <path>".
    explicit NewFolder(const std::string& path, const WriteFault& fault = {});
    ~NewFolder();
    NewFolder(const NewFolder&) = delete;
    NewFolder& operator=(const NewFolder&) = delete;

    // Where to put the folder's content meanwhile.
    const std::string& Temporary() const { return temporary_; }

    // Flushes every folder in the temporary (files written by WriteFileBytes
    // are flushed already), renames it to `path` and flushes the folder that
    // holds `path`. Returns false, removing the temporary, when something
    // already stands at `path` (another copy of the program was faster).
    // Raises "Cannot create file <path>" when a step fails.
    bool Commit();

private:
    std::string path_;
    std::string temporary_;
    WriteFault fault_;
    int held_ = -1;  // POSIX systems: the temporary, open and locked
    bool committed_ = false;
};

}  // namespace quorvan
