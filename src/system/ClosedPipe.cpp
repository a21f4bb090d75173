/*
 * Tells a lost reader from other write failures by errno and, on Windows, the handle's type.
 */
#include "system/ClosedPipe.h"

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

namespace quorvan {

bool WriteFoundClosedPipe(std::FILE* file, int code) {
#ifdef _WIN32
    if (code == EPIPE) return true;
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    // EINVAL has other causes too, so the handle must be a pipe.
    return code == EINVAL && h != INVALID_HANDLE_VALUE && GetFileType(h) == FILE_TYPE_PIPE;
#else
    (void)file;
    return code == EPIPE;
#endif
}

}  // namespace quorvan
