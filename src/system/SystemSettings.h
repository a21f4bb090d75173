// The user's regional separators and the encoding of the system's 8-bit
// texts, as the system reports them now. Free of Qt, so the command-line
// program can use them where there is no Qt (the Windows build).
#pragma once

#include "text/Separators.h"

namespace quorvan {

// The separators of the user's regional settings as the system reports them
// now, with the encoding their bytes are in. Callers read them at start-up and
// again when the system announces a change of regional settings.
Separators SystemSeparators();

// The encoding of the system's 8-bit texts: what the conversions of
// SystemText.h write and read.
TextEncoding SystemTextEncoding();

}  // namespace quorvan
