#include "text/DataFile.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "number/Error.h"

#ifdef _WIN32
#include <atomic>

#include <windows.h>
#else
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <random>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quorvan {

void ThrowCannotOpen(const std::string& path) { throw Error("Cannot open file " + path); }
void ThrowCannotCreate(const std::string& path) { throw Error("Cannot create file " + path); }

Lines SplitLines(std::string_view bytes) {
    if (const size_t nul = bytes.find('\0'); nul != std::string_view::npos) bytes = bytes.substr(0, nul);
    Lines lines;
    size_t start = 0, i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(bytes.substr(start, i - start));
            i += (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
    return lines;
}

std::string JoinLines(const Lines& lines) {
    size_t total = 0;
    for (const auto& l : lines) total += l.size() + 2;
    std::string out;
    out.reserve(total);
    for (const auto& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

Lines ReadDataFile(const std::string& path) { return SplitLines(ReadFileBytes(path)); }

namespace {

// Asks the seam, if any, whether the write fails at `step`.
bool SeamFails(const WriteFault& fault, WriteStep step, const std::string& path) {
    if (!fault) return false;
    WritePoint at{step, path};
    return fault(at);
}

// Writes `bytes` through `writeAt(offset, piece)`: in one piece without a
// seam, otherwise in the pieces the seam asks for, asking it before each.
template <typename WriteAt>
bool WritePieces(std::string_view bytes, WriteStep step, const std::string& path, const WriteFault& fault,
                 const WriteAt& writeAt) {
    size_t done = 0;
    do {
        size_t piece = bytes.size() - done;
        if (fault) {
            WritePoint at{step, path, done, piece};
            if (fault(at)) return false;
            if (at.piece < piece) piece = at.piece > 0 ? at.piece : 1;
        }
        if (!writeAt(done, bytes.substr(done, piece))) return false;
        done += piece;
    } while (done < bytes.size());
    return true;
}

}  // namespace

#ifdef _WIN32

std::string ReadFileBytes(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) ThrowCannotOpen(path);
    std::string bytes;
    char buf[65536];
    DWORD got = 0;
    bool ok = true;
    while ((ok = ReadFile(h, buf, sizeof buf, &got, nullptr)) && got > 0) bytes.append(buf, got);
    CloseHandle(h);
    if (!ok) ThrowCannotOpen(path);
    return bytes;
}

namespace {

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A name that no other write of this process uses, and no other process:
// the process id and a count.
std::string TemporaryName(const std::string& path) {
    static std::atomic<unsigned> count{0};
    return path + std::string(kTemporaryInfix) + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(count++);
}

}  // namespace

void RemoveStaleTemporaries(const std::string& path) {
    const std::string pattern = path + std::string(kTemporaryInfix) + "*";
    const std::string folder = FolderOf(path);
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(pattern.c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        // Opening it for ourselves alone fails while its writer has it open:
        // only a stale one is opened, and goes when closed.
        HANDLE stale = CreateFileA((folder + found.cFileName).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (stale != INVALID_HANDLE_VALUE) CloseHandle(stale);
    } while (FindNextFileA(h, &found));
    FindClose(h);
}

bool WriteFileBytesIf(std::string_view bytes, const std::string& path, const StillWanted& stillWanted,
                      const WriteFault& fault) {
    auto failed = [&](WriteStep s) { return SeamFails(fault, s, path); };
    RemoveStaleTemporaries(path);
    const DWORD attrs = GetFileAttributesA(path.c_str());
    if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
        ThrowCannotCreate(path);
    if (failed(WriteStep::CreateTemporary)) ThrowCannotCreate(path);
    // Open until it is renamed, and shared for nothing but that rename: a
    // cleaner of another copy of the program cannot open it to remove it.
    std::string temp;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
        temp = TemporaryName(path);
        h = CreateFileA(temp.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_SHARING_VIOLATION)
            break;
    }
    if (h == INVALID_HANDLE_VALUE) ThrowCannotCreate(path);
    // The file is new and written from its start: each piece follows the last.
    bool ok = WritePieces(bytes, WriteStep::WriteBytes, path, fault, [h](size_t, std::string_view piece) {
        DWORD written = 0;
        return piece.empty() ||
               (WriteFile(h, piece.data(), static_cast<DWORD>(piece.size()), &written, nullptr) &&
                written == piece.size());
    });
    ok = ok && !failed(WriteStep::Flush) && FlushFileBuffers(h);
    ok = ok && !failed(WriteStep::Replace);
    const bool wanted = !ok || !stillWanted || stillWanted();
    ok = ok && wanted &&
         MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) DeleteFileA(temp.c_str());  // shared for deletion: our own handle does not stop it
    CloseHandle(h);
    if (!wanted) return false;
    if (!ok) ThrowCannotCreate(path);
    return true;
}

bool SyncFolder(const std::string&) { return true; }

NewFolder::NewFolder(const std::string& path, const WriteFault& fault) : path_(path), fault_(fault) {
    if (SeamFails(fault_, WriteStep::CreateTemporary, path_)) ThrowCannotCreate(path_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = TemporaryName(path_);
        if (CreateDirectoryA(temporary_.c_str(), nullptr)) return;
        if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    ThrowCannotCreate(path_);
}

NewFolder::~NewFolder() {
    if (committed_) return;
    std::error_code ignored;
    std::filesystem::remove_all(temporary_, ignored);
}

bool NewFolder::Commit() {
    if (SeamFails(fault_, WriteStep::Flush, path_)) ThrowCannotCreate(path_);
    if (SeamFails(fault_, WriteStep::Replace, path_)) ThrowCannotCreate(path_);
    if (!MoveFileExA(temporary_.c_str(), path_.c_str(), MOVEFILE_WRITE_THROUGH)) {
        if (GetFileAttributesA(path_.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
        ThrowCannotCreate(path_);
    }
    committed_ = true;
    return true;
}

#else

namespace {

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    int release() { int f = fd_; fd_ = -1; return f; }

private:
    int fd_;
};

// Writes all of `bytes` at `offset`, whatever the file position.
bool WriteAllAt(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
        offset += n;
    }
    return true;
}

bool ReadAll(int fd, std::string& bytes) {
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        bytes.append(buf, static_cast<size_t>(n));
    }
}

bool WriteStepBytes(int fd, std::string_view bytes, WriteStep step, const std::string& path, const WriteFault& fault) {
    return WritePieces(bytes, step, path, fault, [fd](size_t offset, std::string_view piece) {
        return WriteAllAt(fd, piece, static_cast<off_t>(offset));
    });
}

// Follows symbolic links so that the rename replaces the file they point at,
// not the link itself.
std::string ResolveLinks(const std::string& path) {
    std::filesystem::path p(path);
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(p, ec))) break;
        const std::filesystem::path target = std::filesystem::read_symlink(p, ec);
        if (ec) break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return p.string();
}

// Whether `fd` and `name` are the same file.
bool SameFile(int fd, const std::string& name) {
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(name.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// Takes the lock that marks a temporary as being written, on the temporary
// just made under `name`. False when a cleaner got to it first: it removes
// that one, and the writer makes another. Where the file system has no locks
// the writer goes on unlocked, and the cleaner removes nothing there.
bool HoldTemporary(int fd, const std::string& name) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) return false;
        break;
    }
    // Locked, but a cleaner may have removed the name between its making and
    // the lock: then the lock holds a file nobody can find.
    return SameFile(fd, name);
}

// Removes one temporary if nobody holds it, taking its lock for the time of
// the removal so that its writer, should it just be starting, sees it gone.
void RemoveIfStale(const std::filesystem::path& temp) {
    struct stat st {};
    if (::lstat(temp.c_str(), &st) != 0) return;
    std::error_code ec;
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        std::filesystem::remove(temp, ec);  // none of ours: nothing can hold it
        return;
    }
    Fd fd(::open(temp.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0 || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 || !SameFile(fd.get(), temp.string())) return;
    std::filesystem::remove_all(temp, ec);
}

void RemoveTemporariesIn(const std::filesystem::path& dir, const std::string& prefix) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) == 0) RemoveIfStale(it->path());
    }
}

std::string TemporaryPrefix(const std::filesystem::path& target) {
    return "." + target.filename().string() + std::string(kTemporaryInfix);
}

}  // namespace

void RemoveStaleTemporaries(const std::string& path) {
    const std::filesystem::path target(ResolveLinks(path));
    RemoveTemporariesIn(target.parent_path(), TemporaryPrefix(target));
}

bool SyncFolder(const std::string& folder) {
    Fd fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.get() >= 0 && ::fsync(fd.get()) == 0;
}

std::string ReadFileBytes(const std::string& path) {
    // Non-blocking, so that a named pipe in a data file's place is refused
    // below instead of waiting for a writer for ever; a regular file reads
    // the same either way.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) ThrowCannotOpen(path);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) ThrowCannotOpen(path);
    std::string bytes;
    if (st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
    if (!ReadAll(fd.get(), bytes)) ThrowCannotOpen(path);
    return bytes;
}

namespace {

// A name of our own beside the target: the prefix and random letters. The
// generator is seeded again in a forked child, so that parent and child do
// not draw the same names.
std::string TemporaryName(const std::filesystem::path& dir, const std::string& prefix) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 engine;
    thread_local pid_t seededFor = 0;
    if (seededFor != ::getpid()) {
        seededFor = ::getpid();
        std::random_device device;
        engine.seed((static_cast<std::uint64_t>(device()) << 32) ^ device() ^ static_cast<std::uint64_t>(seededFor));
    }
    std::string name = prefix;
    for (int i = 0; i < 10; ++i) name += kLetters[engine() % (sizeof kLetters - 1)];
    return ((dir.empty() ? std::filesystem::path(".") : dir) / name).string();
}

// Creates the temporary file under a fresh name and holds it. Mode 0666 lets
// the process umask decide its permissions by itself, as for any new file
// (mkstemp would give 0600). Returns -1 with errno set on failure.
int CreateTemporary(const std::filesystem::path& dir, const std::string& prefix, std::string& temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = TemporaryName(dir, prefix);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return fd;
        if (fd >= 0) {
            if (HoldTemporary(fd, temp)) return fd;
            ::close(fd);
        }
    }
    errno = EEXIST;
    return -1;
}

// The folder takes no new files but the file takes writes: overwrite it,
// holding its old bytes until the new ones are all on disk (see DataFile.h).
void WriteInPlace(std::string_view bytes, const std::filesystem::path& target, const std::string& path,
                  const WriteFault& fault) {
    auto failed = [&](WriteStep s) { return SeamFails(fault, s, path); };
    Fd fd(::open(target.c_str(), O_RDWR | O_CLOEXEC));
    std::string original;
    if (fd.get() < 0 || !ReadAll(fd.get(), original)) ThrowCannotCreate(path);
    const int f = fd.get();
    // Cut only once every new byte is on disk: until then a failure loses
    // nothing that the held copy cannot put back.
    if (WriteStepBytes(f, bytes, WriteStep::WriteBytes, path, fault) && !failed(WriteStep::Flush) &&
        ::fsync(f) == 0 && !failed(WriteStep::Truncate) && ::ftruncate(f, static_cast<off_t>(bytes.size())) == 0 &&
        ::fsync(f) == 0)
        return;
    // Whatever the restore makes of it, the write has failed.
    if (WriteStepBytes(f, original, WriteStep::RestoreBytes, path, fault) &&
        ::ftruncate(f, static_cast<off_t>(original.size())) == 0 && !failed(WriteStep::RestoreFlush))
        ::fsync(f);
    ThrowCannotCreate(path);
}

}  // namespace

bool WriteFileBytesIf(std::string_view bytes, const std::string& path, const StillWanted& stillWanted,
                      const WriteFault& fault) {
    auto failed = [&](WriteStep s) { return SeamFails(fault, s, path); };
    const std::filesystem::path target(ResolveLinks(path));

    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) ThrowCannotCreate(path);
    if (exists) {
        // The rename below would replace a file we may not write: refuse, as
        // opening it for writing would.
        Fd probe(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
        if (probe.get() < 0) ThrowCannotCreate(path);
    }

    const std::filesystem::path dir = target.parent_path();
    const std::string prefix = TemporaryPrefix(target);
    RemoveTemporariesIn(dir, prefix);

    std::string temp;
    Fd fd;
    int createError = 0;
    if (fault) {
        WritePoint at{WriteStep::CreateTemporary, path};
        if (fault(at)) createError = at.error != 0 ? at.error : EIO;
    }
    if (createError == 0) {
        fd.reset(CreateTemporary(dir, prefix, temp));
        if (fd.get() < 0) createError = errno;
    }
    if (createError != 0) {
        // A folder we cannot write to, holding a file we can: write it in place.
        if (!exists || (createError != EACCES && createError != EPERM)) ThrowCannotCreate(path);
        if (stillWanted && !stillWanted()) return false;
        WriteInPlace(bytes, target, path, fault);
        return true;
    }

    bool ok = true;
    if (exists) {
        ok = ::fchmod(fd.get(), st.st_mode & 07777) == 0;
        if (ok && ::fchown(fd.get(), st.st_uid, st.st_gid) != 0) { /* keep our own owner */ }
    }
    ok = ok && WriteStepBytes(fd.get(), bytes, WriteStep::WriteBytes, path, fault);
    ok = ok && !failed(WriteStep::Flush) && ::fsync(fd.get()) == 0;
    // Renamed while still open, so still held: closing first would let
    // another copy's cleaner take it for stale in between. The bytes are on
    // disk by now; what the close says adds nothing.
    ok = ok && !failed(WriteStep::Replace);
    const bool wanted = !ok || !stillWanted || stillWanted();
    ok = ok && wanted && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        if (!wanted) return false;
        ThrowCannotCreate(path);
    }
    fd.reset();
    // Make the rename itself durable.
    SyncFolder(dir.string());
    return true;
}

namespace {

// rename, but failing with EEXIST where `to` exists. Without the system's own
// way (Linux's renameat2, not every file system has it), a plain rename,
// which replaces only an empty folder.
bool RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

NewFolder::NewFolder(const std::string& path, const WriteFault& fault) : path_(path), fault_(fault) {
    const std::filesystem::path target(path_);
    const std::filesystem::path dir = target.parent_path();
    const std::string prefix = TemporaryPrefix(target);
    RemoveTemporariesIn(dir, prefix);
    if (SeamFails(fault_, WriteStep::CreateTemporary, path_)) ThrowCannotCreate(path_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temp = TemporaryName(dir, prefix);
        if (::mkdir(temp.c_str(), 0777) != 0) {
            if (errno == EEXIST) continue;
            break;
        }
        const int fd = ::open(temp.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0 && HoldTemporary(fd, temp)) {
            temporary_ = temp;
            held_ = fd;
            return;
        }
        if (fd >= 0) ::close(fd);
    }
    ThrowCannotCreate(path_);
}

NewFolder::~NewFolder() {
    if (!committed_) {
        std::error_code ignored;
        std::filesystem::remove_all(temporary_, ignored);
    }
    if (held_ >= 0) ::close(held_);
}

bool NewFolder::Commit() {
    if (SeamFails(fault_, WriteStep::Flush, path_)) ThrowCannotCreate(path_);
    bool ok = SyncFolder(temporary_);
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(temporary_, ec), end; ok && !ec && it != end;
         it.increment(ec))
        if (it->is_directory(ec)) ok = SyncFolder(it->path().string());
    if (!ok || ec || SeamFails(fault_, WriteStep::Replace, path_)) ThrowCannotCreate(path_);
    // Anything at `path`, even an empty folder, means the place is taken.
    if (!RenameNoReplace(temporary_, path_)) {
        if (errno == EEXIST || errno == ENOTEMPTY || errno == ENOTDIR || errno == EISDIR) return false;
        ThrowCannotCreate(path_);
    }
    committed_ = true;
    SyncFolder(std::filesystem::path(path_).parent_path().string());
    return true;
}

#endif

void WriteDataFile(const Lines& lines, const std::string& path, const WriteFault& fault) {
    WriteFileBytes(JoinLines(lines), path, fault);
}

void WriteFileBytes(std::string_view bytes, const std::string& path, const WriteFault& fault) {
    WriteFileBytesIf(bytes, path, {}, fault);
}

#ifdef _WIN32

WriterLock::WriterLock(const std::string&, std::chrono::milliseconds) {}
WriterLock::~WriterLock() = default;

#else

WriterLock::WriterLock(const std::string& lockFile, std::chrono::milliseconds wait) {
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // Nowhere to keep a lock (a folder that takes no file): nobody to share
    // it with either, and the writes themselves report what they cannot do.
    if (fd < 0) return;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
        const int error = errno;
        if (error == EINTR) continue;
        // A file system without locks: go on unlocked, as its temporaries do.
        if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            held_ = error != EWOULDBLOCK;
            ::close(fd);
            return;
        }
        // Another writer's turn lasts as long as writing a few small files.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    fd_ = fd;
}

WriterLock::~WriterLock() {
    if (fd_ >= 0) ::close(fd_);  // and with it the lock
}

#endif

}  // namespace quorvan
