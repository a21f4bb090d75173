// The separators of the user's regional settings, as the system reports them
// now. Callers read them at start-up and again when the system announces a
// change of regional settings.
#pragma once

#include "text/Separators.h"

namespace quorvan {

Separators SystemSeparators();

}  // namespace quorvan
