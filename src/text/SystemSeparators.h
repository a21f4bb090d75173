// The separators of the user's regional settings, as the system reports them
// now, with the system encoding their bytes and the program's texts are in.
// Callers read them at start-up and again when the system announces a change
// of regional settings.
#pragma once

#include "text/Separators.h"

namespace quorvan {

Separators SystemSeparators();

// The encoding of the system's 8-bit text: what QString::toLocal8Bit writes
// and fromLocal8Bit reads.
TextEncoding SystemTextEncoding();

}  // namespace quorvan
