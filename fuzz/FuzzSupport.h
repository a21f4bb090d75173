// Small helpers shared by the fuzz targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// A property that failed: report and stop, so libFuzzer keeps the input.
#define FUZZ_CHECK(cond)                                                             \
    do {                                                                             \
        if (!(cond)) {                                                               \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                            \
        }                                                                            \
    } while (0)

// Takes bytes off the front of the input for parameters, the rest is the text.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : data_(reinterpret_cast<const char*>(data)), size_(size) {}
    uint8_t Byte() {
        if (size_ == 0) return 0;
        --size_;
        return static_cast<uint8_t>(*data_++);
    }
    std::string Bytes(size_t n) {
        n = n < size_ ? n : size_;
        std::string s(data_, n);
        data_ += n;
        size_ -= n;
        return s;
    }
    std::string Rest() { return Bytes(size_); }
    size_t size() const { return size_; }

private:
    const char* data_;
    size_t size_;
};
