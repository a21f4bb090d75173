#include "window/InstanceMutex.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace quorvan {

InstanceMutexHandle CreateInstanceMutex(const char* name) {
#ifdef _WIN32
    // Not initially owned, default security; never released or closed.
    return CreateMutexA(nullptr, FALSE, name);
#else
    (void)name;
    return nullptr;
#endif
}

}  // namespace quorvan
