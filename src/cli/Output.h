// quorvan-cli's standard output: every write is checked, so that a full disk
// or a closed reader is never taken for success.
#pragma once

#include <cstdio>
#include <memory>
#include <streambuf>
#include <string>

#include "number/Error.h"

namespace quorvan::cli {

// The output could not be written: the message is "write error: REASON".
// A reader that went away (a closed pipe) wants nothing more: the run ends
// without a message.
class WriteError : public Error {
public:
    WriteError(const std::string& reason, bool closedPipe)
        : Error("write error: " + reason), closedPipe_(closedPipe) {}
    bool closedPipe() const { return closedPipe_; }

private:
    bool closedPipe_;
};

// A stream buffer over a C file that raises WriteError at the first write or
// flush that fails, with the system's reason. An ostream over it passes the
// error on when badbit is among its exceptions; otherwise it only goes bad.
// Standard C calls only, so every system reports a failure the same way;
// whether a failure found a closed pipe is the system's to tell.
class FileOutput : public std::streambuf {
public:
    // closedPipe judges the errno of a failed write, right after it; without
    // it EPIPE alone means a closed pipe.
    explicit FileOutput(std::FILE* file, bool (*closedPipe)(std::FILE* file, int code) = nullptr);
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    void WriteBuffered();
    void WriteAll(const char* s, size_t n);

    [[noreturn]] void Fail() const;

    std::FILE* file_;
    bool (*closedPipe_)(std::FILE* file, int code);
    std::unique_ptr<char[]> buffer_;
};

}  // namespace quorvan::cli
