// quorvan-cli: the command-line companion of the Quorvan window.
#include <QCoreApplication>
#include <iostream>

#include "cli/Cli.h"
#include "system/SystemText.h"
#include "system/UserDataHome.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);  // for the program's path and the regional settings
    std::vector<std::string> args(argv + 1, argv + argc);
    quorvan::cli::Environment env;
    env.programPath = quorvan::QStringToSystemText(QCoreApplication::applicationFilePath());
    env.userDataHome = quorvan::UserDataHome();
    env.systemSeparators = quorvan::SystemSeparators();
    env.input = &std::cin;
    // Columns of millions of values go through these streams: no sync with
    // C's stdio, and no flush of the output before each line read.
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    return quorvan::cli::Run(args, env, std::cout, std::cerr);
}
