// How the system tells that a write found its reader gone.
#pragma once

#include <cstdio>

namespace quorvan {

// Whether the write to `file` that has just failed with errno `code` found
// its reader gone (a closed pipe). The C library of Windows reports that as
// EINVAL, which a write to a pipe gives for nothing else.
bool WriteFoundClosedPipe(std::FILE* file, int code);

}  // namespace quorvan
