// Reading a data file into lines and cleaning them.
#include "FuzzSupport.h"
#include "text/DataFile.h"
#include "text/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    quorvan::Lines lines = quorvan::SplitLines(bytes);
    for (const auto& l : lines) FUZZ_CHECK(l.find_first_of(std::string("\r\n\0", 3)) == std::string::npos);

    // Writing then reading gives the same lines.
    FUZZ_CHECK(quorvan::SplitLines(quorvan::JoinLines(lines)) == lines);

    // Cleaning is idempotent and leaves trimmed, comment-free, non-empty lines.
    quorvan::CleanLines(lines);
    for (const auto& l : lines) {
        FUZZ_CHECK(!l.empty());
        FUZZ_CHECK(l.find(';') == std::string::npos);
        FUZZ_CHECK(quorvan::Trim(l) == l);
    }
    quorvan::Lines again = lines;
    quorvan::CleanLines(again);
    FUZZ_CHECK(again == lines);
    return 0;
}
