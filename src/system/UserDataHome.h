// The system's folder for a user's own application data.
#pragma once

#include "text/Text.h"

namespace quorvan {

// $XDG_DATA_HOME, or ~/.local/share when it is unset (the system's equivalent
// elsewhere), as a system text; empty when the system names none. Read anew
// at each call.
Text UserDataHome();

}  // namespace quorvan
