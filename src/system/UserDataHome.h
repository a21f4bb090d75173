// The system's folder for a user's own application data.
#pragma once

#include "text/Text.h"

namespace quorvan {

// Where a user's own application data goes, as a system text; empty when the
// system names no usable one. Read anew at each call. On Linux and the other
// XDG systems: $XDG_DATA_HOME when it is an absolute path (a relative one is
// ignored, as the XDG rules say), else $HOME/.local/share when HOME is an
// absolute path to an existing folder; never a path made up from nothing
// (an unset HOME is not "/"). On Windows always
// empty: the data folder lies beside the program. Elsewhere, the system's
// equivalent.
Text UserDataHome();

}  // namespace quorvan
