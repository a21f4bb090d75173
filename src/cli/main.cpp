// quorvan-cli: the command-line companion of the Quorvan window.
#include <iostream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/Output.h"
#include "system/ClosedPipe.h"
#include "system/SystemSettings.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <QCoreApplication>

#include "system/SystemText.h"
#include "system/UserDataHome.h"
#endif

namespace {

#ifdef _WIN32
// The program's own path, in the system code page; empty when the system
// cannot tell it (the data folder is then looked for beside nothing).
std::string ProgramPath() {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) return path.substr(0, length);
        path.resize(path.size() * 2);  // cut: try again with more room
    }
}
#endif

}  // namespace

int main(int argc, char* argv[]) {
#ifdef _WIN32
    // The bytes in and out are the ones of every other system: text mode would
    // write "\n" as "\r\n" and swallow the CR of a CR LF line read in batch mode.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    const std::string programPath = ProgramPath();
#else
    QCoreApplication app(argc, argv);  // for the program's path and the regional settings
    const std::string programPath = quorvan::QStringToSystemText(QCoreApplication::applicationFilePath());
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    quorvan::cli::Environment env;
    env.programPath = programPath;
#ifndef _WIN32
    env.userDataHome = quorvan::UserDataHome();
#endif
    env.systemSeparators = quorvan::SystemSeparators();
    env.input = &std::cin;
    // Columns of millions of values go through these streams: no sync with
    // C's stdio, and no flush of the output before each line read.
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    // Every write to standard output is checked: a failed one stops the run
    // with its reason instead of being dropped in silence.
    quorvan::cli::FileOutput stdoutBuffer(stdout, quorvan::WriteFoundClosedPipe);
    std::ostream out(&stdoutBuffer);
    out.exceptions(std::ios::badbit);
    return quorvan::cli::Run(args, env, out, std::cerr);
}
