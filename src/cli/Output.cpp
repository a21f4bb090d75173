#include "cli/Output.h"

#include <cerrno>
#include <cstring>

namespace quorvan::cli {

namespace {

constexpr size_t kBufferSize = 64 * 1024;

}  // namespace

FileOutput::FileOutput(std::FILE* file, bool (*closedPipe)(std::FILE* file, int code))
    : file_(file), closedPipe_(closedPipe), buffer_(new char[kBufferSize]) {
    setp(buffer_.get(), buffer_.get() + kBufferSize);
}

void FileOutput::Fail() const {
    const int code = errno;
    const bool closedPipe = closedPipe_ ? closedPipe_(file_, code) : code == EPIPE;
    // Some systems leave errno alone on a short write; the reason is then unknown.
    throw WriteError(code != 0 ? std::strerror(code) : "the output was cut short", closedPipe);
}

void FileOutput::WriteAll(const char* s, size_t n) {
    if (n == 0) return;
    errno = 0;
    if (std::fwrite(s, 1, n, file_) != n) Fail();
}

void FileOutput::WriteBuffered() {
    const size_t n = static_cast<size_t>(pptr() - pbase());
    // Emptied first: after a failure nothing is written twice.
    setp(buffer_.get(), buffer_.get() + kBufferSize);
    WriteAll(buffer_.get(), n);
}

FileOutput::int_type FileOutput::overflow(int_type c) {
    WriteBuffered();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize FileOutput::xsputn(const char* s, std::streamsize n) {
    const size_t size = static_cast<size_t>(n);
    if (size <= static_cast<size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), s, size);
        pbump(static_cast<int>(n));
        return n;
    }
    // A large piece (the batch mode's blocks of results) goes out as it is.
    WriteBuffered();
    if (size < kBufferSize) {
        std::memcpy(pptr(), s, size);
        pbump(static_cast<int>(n));
    } else {
        WriteAll(s, size);
    }
    return n;
}

int FileOutput::sync() {
    WriteBuffered();
    errno = 0;
    if (std::fflush(file_) != 0) Fail();
    return 0;
}

}  // namespace quorvan::cli
