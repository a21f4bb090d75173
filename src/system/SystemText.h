// The program's one boundary to the system's texts and regional settings. The
// core works on the system's 8-bit texts (its code page on Windows, UTF-8
// elsewhere) and never reads the locale; the window and the CLI convert here.
#pragma once

#include <QString>
#include <string_view>

#include "system/SystemSettings.h"
#include "text/Separators.h"
#include "text/Text.h"

namespace quorvan {

// A system text, as Qt shows it.
QString SystemTextToQString(std::string_view bytes);

// A Qt string as a system text; a character the code page lacks becomes "?".
Text QStringToSystemText(const QString& text);

}  // namespace quorvan
