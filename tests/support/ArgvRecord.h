// The arguments that the argument recorder (tests/commands/ArgvRecorder.cpp)
// wrote, for the tests that start it as a viewer, an editor or a program.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace quorvan::test {

// Waits for the record at `path`, reads it and removes it: nullopt when the
// recorder never ran. The bound only turns a recorder that never runs into a
// failure instead of a hang; no slow machine comes near it.
inline std::optional<std::vector<std::string>> TakeArgvRecord(const std::string& path) {
    namespace fs = std::filesystem;
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    std::string bytes;
    for (;;) {
        // The record appears whole, but on Windows the recorder can still
        // hold it for a moment after renaming it into place: an open or a
        // removal that fails then is tried again.
        if (fs::exists(path)) {
            std::ifstream in(path, std::ios::binary);
            if (in) {
                bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                in.close();
                std::error_code ec;
                if (fs::remove(path, ec)) break;
            }
        }
        if (std::chrono::steady_clock::now() > until) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::vector<std::string> args;
    for (size_t start = 0, nul; (nul = bytes.find('\0', start)) != std::string::npos; start = nul + 1)
        args.push_back(bytes.substr(start, nul - start));
    return args;
}

}  // namespace quorvan::test
