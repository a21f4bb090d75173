#include "system/UserDataHome.h"

#include <QtGlobal>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <sys/stat.h>

#include <cstdlib>
#else
#include <QStandardPaths>

#include "system/SystemText.h"
#endif

namespace quorvan {

Text UserDataHome() {
#if defined(_WIN32)
    // The Windows program is a portable folder: its data folder lies beside
    // it and is used where it lies, as quorvan-cli.exe does (no user's copy).
    return {};
#elif defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The variables' bytes as they are: a path is a system text already.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    struct stat st {};
    if (!home || home[0] != '/' || ::stat(home, &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    Text folder = home;
    if (folder.back() != '/') folder += '/';
    return folder + ".local/share";
#else
    return QStringToSystemText(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
#endif
}

}  // namespace quorvan
