#include "system/UserDataHome.h"

#include <QStandardPaths>

#include "system/SystemText.h"

namespace quorvan {

Text UserDataHome() {
    return QStringToSystemText(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

}  // namespace quorvan
