#include "commands/Launch.h"

#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __APPLE__
#include <crt_externs.h>
#else
extern char** environ;
#endif
#endif

namespace quorvan {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> args;
    size_t i = 0;
    const size_t n = line.size();
    while (i < n && IsBlank(line[i])) ++i;
    if (i == n) return args;

    // The program: a path, so quotes only group and backslashes are its own.
    std::string program;
    for (bool quoted = false; i < n; ++i) {
        const char c = line[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && IsBlank(c)) {
            break;
        } else {
            program += c;
        }
    }
    args.push_back(std::move(program));

    for (;;) {
        while (i < n && IsBlank(line[i])) ++i;
        if (i == n) break;
        std::string arg;
        bool quoted = false;
        while (i < n && (quoted || !IsBlank(line[i]))) {
            const char c = line[i];
            if (c == '\\') {
                size_t run = 0;
                while (i < n && line[i] == '\\') ++run, ++i;
                if (i < n && line[i] == '"') {
                    arg.append(run / 2, '\\');
                    if (run % 2 == 1) {
                        arg += '"';
                        ++i;
                    }
                } else {
                    arg.append(run, '\\');
                }
            } else if (c == '"') {
                if (quoted && i + 1 < n && line[i + 1] == '"') {
                    arg += '"';
                    ++i;
                }
                quoted = !quoted;
                ++i;
            } else {
                arg += c;
                ++i;
            }
        }
        args.push_back(std::move(arg));
    }
    return args;
}

namespace {

// Unquoted, a path under "C:\Program Files" would reach every viewer but
// Notepad as several arguments.
std::string QuotedIfBlank(const std::string& text) {
    return text.find_first_of(" \t") != std::string::npos ? "\"" + text + "\"" : text;
}

}  // namespace

std::string FileProgramCommandLine(const std::string& program, const std::string& path, bool programIsFile) {
    return (programIsFile ? QuotedIfBlank(program) : program) + " " + QuotedIfBlank(path);
}

LaunchFailure LaunchFailureMessage(FileProgram which, ResultCode code, const std::string& program) {
    const bool viewer = which == FileProgram::Viewer;
    LaunchFailure f;
    f.title = viewer ? "View file" : "Edit file";
    f.text = "Error " + std::to_string(code) + (viewer ? " trying to run file viewer program: " : " trying to run file editor program: ") +
             program + "\r\n\r\n" +
             (viewer ? "The viewer program is defined in the master options file "
                     : "The editor program is defined in the master options file ") +
             "Quorvan.txt";
    return f;
}

namespace {

std::optional<LaunchFailure> OpenWith(FileProgram which, const std::string& program, const std::string& path) {
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesA(program.c_str());
    const bool programIsFile = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    const ResultCode code = RunProgram(FileProgramCommandLine(program, path, programIsFile), 0);
#else
    const ResultCode code = RunProgram(FileProgramArguments(program, path), 0);
#endif
    if (code == 0) return std::nullopt;
    return LaunchFailureMessage(which, code, program);
}

}  // namespace

std::optional<LaunchFailure> ViewFile(const std::string& program, const std::string& path) {
    return OpenWith(FileProgram::Viewer, program, path);
}

std::optional<LaunchFailure> EditFile(const std::string& program, const std::string& path) {
    return OpenWith(FileProgram::Editor, program, path);
}

#ifdef _WIN32

namespace {

// The system version as it was when the program started.
bool DetectOldNt() {
    OSVERSIONINFOA info;
    std::memset(&info, 0, sizeof info);
    info.dwOSVersionInfoSize = sizeof info;
    // Deprecated because it lies about versions after 8.1; the only question
    // here is NT 4 or older, which it answers truly.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#elif defined(_MSC_VER)
#pragma warning(push)
#pragma warning(disable : 4996)
#endif
    if (!GetVersionExA(&info)) return false;
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#elif defined(_MSC_VER)
#pragma warning(pop)
#endif
    return info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion <= 4;
}

const bool kOldNt = DetectOldNt();

}  // namespace

ResultCode RunProgram(const std::string& commandLine, std::uint32_t waitMs) {
    // 68 bytes in a 32-bit build, larger in a 64-bit one: the size field must
    // hold the record's real size.
    STARTUPINFOA startup;
    std::memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    std::memset(&process, 0, sizeof process);
    // CreateProcessA may write into the command line.
    std::string line = commandLine;
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, NORMAL_PRIORITY_CLASS, nullptr, nullptr,
                        &startup, &process))
        return GetLastError();
    ResultCode result = 0;
    if (waitMs != 0 && WaitForSingleObject(process.hProcess, waitMs) == WAIT_FAILED) result = GetLastError();
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
}

ResultCode RunShellCommand(const std::string& command, std::uint32_t waitMs) {
    const std::string interpreter = ReadEnvironmentVariable("COMSPEC");
    // NT 4's interpreter loses SystemRoot on the way to the programs it starts.
    const std::string line = kOldNt ? interpreter + " /c \"set SystemRoot=" + GetWindowsFolder() + " && " + command + "\""
                                    : interpreter + " /c " + command;
    return RunProgram(line, waitMs);
}

std::string GetWindowsFolder() {
    char buffer[255];
    std::memset(buffer, 0, sizeof buffer);
    const UINT length = GetWindowsDirectoryA(buffer, sizeof buffer);
    // A folder that does not fit is reported by its needed size, with nothing
    // filled in.
    if (length == 0 || length >= sizeof buffer) return {};
    return std::string(buffer, strnlen(buffer, sizeof buffer));
}

std::string ReadEnvironmentVariable(const std::string& name) {
    if (name.empty()) return {};
    char buffer[255];
    const DWORD length = GetEnvironmentVariableA(name.c_str(), buffer, sizeof buffer);
    if (length == 0 || length > sizeof buffer) return {};
    return std::string(buffer, length);
}

bool FolderExists(const std::string& path) {
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

ResultCode OpenDataFolder(const std::string& dataFolder) {
    return RunShellCommand("Explorer \"" + dataFolder + "\"", 0);
}

#else  // POSIX

namespace {

char** Environment() {
#ifdef __APPLE__
    return *_NSGetEnviron();
#else
    return environ;
#endif
}

bool MakeCloseOnExecPipe(int fds[2]) {
#ifdef __linux__
    return ::pipe2(fds, O_CLOEXEC) == 0;
#else
    if (::pipe(fds) != 0) return false;
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    return true;
#endif
}

long long MonotonicMs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Runs in the forked intermediate, so only async-signal-safe calls: waits at
// most waitMs for `pid` to end and returns 0 or the errno of a failed wait.
int WaitAtMost(pid_t pid, std::uint32_t waitMs) {
    if (waitMs == kWaitForever) {
        while (::waitpid(pid, nullptr, 0) < 0)
            if (errno != EINTR) return errno;
        return 0;
    }
    const long long deadline = MonotonicMs() + waitMs;
    for (;;) {
        const pid_t r = ::waitpid(pid, nullptr, WNOHANG);
        if (r == pid) return 0;
        if (r < 0 && errno != EINTR) return errno;
        if (MonotonicMs() >= deadline) return 0;  // still running: not a failure
        timespec pause{0, 5 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
}

// Reads until `size` bytes came or the writers are gone; async-signal-safe.
// Gives the number of bytes read.
size_t ReadUpTo(int fd, void* data, size_t size) {
    auto* p = static_cast<char*>(data);
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, p + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    return got;
}

// A fork for the forked intermediate, where only async-signal-safe calls may
// run: glibc's _Fork runs none of the fork handlers that libraries register.
pid_t ForkInChild() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    return ::_Fork();
#else
    return ::fork();
#endif
}

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The file that execvp would run for a program name without '/': the first
// executable regular file of that name in the folders of PATH, in order (an
// empty entry is the current folder; without PATH, /bin and /usr/bin).
// Otherwise the error execvp gives: EACCES when a file of that name was there
// but cannot be run, ENOENT when there was none.
struct ProgramSearch {
    std::string path;
    int error = ENOENT;
};
ProgramSearch SearchPath(const std::string& name) {
    ProgramSearch result;
    const char* env = std::getenv("PATH");
    const std::string search = env ? env : "/bin:/usr/bin";
    for (size_t start = 0;;) {
        const size_t colon = search.find(':', start);
        const std::string dir = search.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
        if (IsExecutableFile(candidate)) {
            result.path = candidate;
            result.error = 0;
            return result;
        }
        if (::access(candidate.c_str(), F_OK) == 0) result.error = EACCES;
        if (colon == std::string::npos) return result;
        start = colon + 1;
    }
}

}  // namespace

ResultCode RunProgram(const std::vector<std::string>& argv, std::uint32_t waitMs) {
    if (argv.empty() || argv.front().empty()) return ENOENT;

    // Everything the children need is made here, the program's file found on
    // PATH included: after a fork in a threaded program the children may only
    // make async-signal-safe calls, and the search allocates and reads the
    // environment.
    std::string file = argv.front();
    if (file.find('/') == std::string::npos) {
        ProgramSearch found = SearchPath(file);
        if (found.error != 0) return static_cast<ResultCode>(found.error);
        file = std::move(found.path);
    }
    const char* const path = file.c_str();
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    char** const env = Environment();
    // The program starts with default handlers and no blocked signals, not
    // with whatever the toolkit set up for us (an ignored SIGPIPE and the like).
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    sigset_t allSignals, noSignals, ourSignals;
    sigfillset(&allSignals);
    sigemptyset(&noSignals);

    // report: the intermediate's outcome for us. started: the program's exec
    // error for the intermediate; it closes unread when the exec works.
    int report[2], started[2];
    if (!MakeCloseOnExecPipe(report)) return static_cast<ResultCode>(errno);
    if (!MakeCloseOnExecPipe(started)) {
        const int err = errno;
        ::close(report[0]);
        ::close(report[1]);
        return static_cast<ResultCode>(err);
    }

    // No handler of ours may run in a child before the program's exec resets
    // them: every signal stays blocked across the forks.
    ::pthread_sigmask(SIG_SETMASK, &allSignals, &ourSignals);

    // Double fork: the intermediate starts the program and exits at once, so
    // the program is adopted by the system and never becomes our zombie,
    // whatever the process-wide SIGCHLD handling is.
    const pid_t intermediate = ::fork();
    if (intermediate == 0) {
        ::close(report[0]);
        ::setsid();  // a terminal's Ctrl+C must not reach the user's editor
        const pid_t pid = ForkInChild();
        if (pid == 0) {
            ::close(report[1]);
            ::close(started[0]);
            for (int s = 1; s < NSIG; ++s) ::sigaction(s, &defaultAction, nullptr);  // fails harmlessly where it may not
            ::sigprocmask(SIG_SETMASK, &noSignals, nullptr);
            ::execve(path, args.data(), env);
            const int error = errno;
            const ssize_t written = ::write(started[1], &error, sizeof error);
            ::_exit(written == static_cast<ssize_t>(sizeof error) ? 127 : 126);
        }
        int outcome[2] = {pid < 0 ? errno : 0, 0};
        ::close(started[1]);
        if (pid > 0) {
            int execError = 0;
            if (ReadUpTo(started[0], &execError, sizeof execError) == sizeof execError) {
                outcome[0] = execError;
                while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
                }
            } else if (waitMs != 0) {
                outcome[1] = WaitAtMost(pid, waitMs);
            }
        }
        const ssize_t written = ::write(report[1], outcome, sizeof outcome);
        ::_exit(written == static_cast<ssize_t>(sizeof outcome) ? 0 : 1);
    }
    const int forkError = errno;
    ::pthread_sigmask(SIG_SETMASK, &ourSignals, nullptr);
    ::close(report[1]);
    ::close(started[0]);
    ::close(started[1]);
    if (intermediate < 0) {
        ::close(report[0]);
        return static_cast<ResultCode>(forkError);
    }

    int outcome[2] = {0, 0};
    const bool reported = ReadUpTo(report[0], outcome, sizeof outcome) == sizeof outcome;
    ::close(report[0]);
    while (::waitpid(intermediate, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (!reported) return ECHILD;  // the intermediate died before it could tell
    return static_cast<ResultCode>(outcome[0] != 0 ? outcome[0] : outcome[1]);
}

bool NamesExecutable(const std::string& value) {
    if (value.empty()) return false;
    if (value.find('/') != std::string::npos) return IsExecutableFile(value);
    return SearchPath(value).error == 0;
}

std::vector<std::string> FileProgramArguments(const std::string& program, const std::string& path) {
    std::vector<std::string> args = NamesExecutable(program) ? std::vector<std::string>{program} : SplitCommandLine(program);
    // Without a program the path itself must not become one.
    if (args.empty()) return args;
    args.push_back(path);
    return args;
}

std::string ReadEnvironmentVariable(const std::string& name) {
    if (name.empty()) return {};
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return {};
    // The Windows reader's 255-byte buffer: longer values read as empty, never cut.
    const size_t length = std::strlen(value);
    if (length > 254) return {};
    return std::string(value, length);
}

bool FolderExists(const std::string& path) {
    if (path.empty() || path.back() == '/') return false;
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> OpenFolderArguments(const std::string& folder) {
#ifdef __APPLE__
    return {"open", folder};
#else
    return {"xdg-open", folder};
#endif
}

ResultCode OpenDataFolder(const std::string& dataFolder) { return RunProgram(OpenFolderArguments(dataFolder), 0); }

#endif

}  // namespace quorvan
