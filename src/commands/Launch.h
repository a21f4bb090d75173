// Starting outside programs: the file viewer and editor named in the options
// file, and the system's file browser on the data folder. Nothing here shows a
// window: a failure comes back as the text and title of the message box that
// the window shows. No routine waits for the program it starts (every caller
// passes the wait time 0), and started programs run on after we exit.
//
// All texts are bytes (the system code page on Windows, the file-system
// encoding elsewhere), as the options file and the data paths hold them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvan {

// 0 when the process was created (and, when waited for, the wait worked);
// otherwise the system's error number of the failing call: GetLastError() on
// Windows, errno elsewhere. A program that cannot be found gives 2 on both.
using ResultCode = std::uint32_t;

// Wait "forever", as Windows' INFINITE.
inline constexpr std::uint32_t kWaitForever = 0xFFFFFFFFu;

#ifdef _WIN32

// Starts `commandLine` (the program is its first item, found as CreateProcessA
// finds it) with handle inheritance on, normal priority, our environment and
// current folder. With waitMs > 0 waits at most that long for it to end; a
// timeout is no failure. The process handles are closed at once.
ResultCode RunProgram(const std::string& commandLine, std::uint32_t waitMs);

// Runs `command` through the interpreter named by COMSPEC ("<COMSPEC> /c
// <command>"; on Windows NT 4 and older with SystemRoot set first).
ResultCode RunShellCommand(const std::string& command, std::uint32_t waitMs);

// The Windows folder, or empty when the system cannot tell it.
std::string GetWindowsFolder();

#else

// Starts argv[0] (searched on PATH when it holds no '/') with the arguments
// argv[1..], directly and never through a shell. The program runs in a session
// of its own and is never our child, so it leaves no zombie behind and we need
// no SIGCHLD handling. With waitMs > 0 waits at most that long for it to end.
ResultCode RunProgram(const std::vector<std::string>& argv, std::uint32_t waitMs);

// Whether `value` names an executable file: a path holding '/' to an
// executable regular file, or a name found as such on PATH. Blanks in it are
// part of the name.
bool NamesExecutable(const std::string& value);

// The argument list that starts the viewer or editor `program` (the FileViewer
// or FileEditor value) on `path`: the whole value as the program when it names
// an executable, else the value split by SplitCommandLine; the path is always
// one extra argument of its own.
std::vector<std::string> FileProgramArguments(const std::string& program, const std::string& path);

#endif

// Splits a command line into arguments by the rules Windows programs read
// their own command line with: blanks and tabs separate; "..." groups (and may
// sit inside an argument); 2n backslashes before '"' give n backslashes and a
// quote that groups, 2n+1 give n backslashes and a literal '"'; inside a group
// "" gives a literal '"' and ends the group; other backslashes are literal. The
// first item (the program) only groups: no backslash or "" rules apply to it.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// The Windows command line that starts `program` on `path`: the program text
// as the options file gives it, one blank, and the path, quoted when it holds
// a blank or a tab so that it reaches the program as one argument. When
// `programIsFile` (the whole value names an existing file) and it holds a
// blank, the program is quoted too: the options reader strips the user's
// quotes, and "C:\Program Files\..." unquoted would reach the program as
// extra arguments.
std::string FileProgramCommandLine(const std::string& program, const std::string& path, bool programIsFile);

enum class FileProgram { Viewer, Editor };

// The contents of the modal error box the window shows when a viewer or
// editor cannot be started (error icon, one OK button).
struct LaunchFailure {
    std::string title;  // "View file" / "Edit file"
    std::string text;   // "Error <code> trying to run file viewer program: <program>\r\n\r\n..."
};

LaunchFailure LaunchFailureMessage(FileProgram which, ResultCode code, const std::string& program);

// Open `path` in the viewer / editor named by the options file's FileViewer /
// FileEditor value (`program`, as the options reader stored it). Nothing when
// it started; otherwise the message box to show. The path is not checked: the
// program is started with it and deals with a missing file itself.
std::optional<LaunchFailure> ViewFile(const std::string& program, const std::string& path);
std::optional<LaunchFailure> EditFile(const std::string& program, const std::string& path);

// The variable's value; empty when the name is empty, the variable is unset
// or empty, or its value is longer than 254 bytes (never a cut value).
std::string ReadEnvironmentVariable(const std::string& name);

// Whether `path` names an existing folder. A plain file gives false, and so
// does a path ending in a separator ('\' on Windows, '/' elsewhere).
bool FolderExists(const std::string& path);

// Opens the data folder in the system's file browser: "Explorer" through the
// command interpreter on Windows, the desktop's opener elsewhere (xdg-open on
// Linux, open on macOS) with the folder as its one argument. The caller
// ignores the result: a failure here shows nothing.
ResultCode OpenDataFolder(const std::string& dataFolder);

#ifndef _WIN32
// The argument list OpenDataFolder runs.
std::vector<std::string> OpenFolderArguments(const std::string& folder);
#endif

}  // namespace quorvan
