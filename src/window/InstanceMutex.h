// The named mutex that exists while a copy of the program runs, so outside
// tools (an installer, say) can tell that the program is open. The program
// itself never waits for it or tests it: a second copy runs like the first.
#pragma once

namespace quorvan {

// A handle to the mutex; null where the platform has none (only Windows has
// named mutexes of this kind). The system removes the mutex with the process.
using InstanceMutexHandle = void*;

InstanceMutexHandle CreateInstanceMutex(const char* name);

inline constexpr const char* kInstanceMutexName = "Quorvan-Morvenhale";

}  // namespace quorvan
