// The one exception type of the program. Its message is the exact text the
// user sees in the error box; where the message is shown is decided only where
// a user's event enters from the toolkit. It lives in the lowest layer because
// every layer raises it, the number type's arithmetic faults first.
#pragma once

#include <stdexcept>
#include <string>

namespace quorvan {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// "List index out of bounds (<index>)": a list or work list read at an index it lacks.
[[noreturn]] inline void ThrowListIndexOutOfBounds(long long index) {
    throw Error("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace quorvan
