// Fields, quotes and comments of one line.
#include "FuzzSupport.h"
#include "text/Text.h"

// Three bytes pick the separator, first and last; what remains is the line. Missing bytes read as
// 0, so an empty input tests ',' with fields 0 to 0 of an empty line.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    static const char kSeps[] = {',', '=', ';', ' '};
    const char sep = kSeps[in.Byte() % 4];
    // The signed cast covers negative positions too: 0xFF becomes -1.
    const int first = static_cast<int8_t>(in.Byte());
    const int last = static_cast<int8_t>(in.Byte());
    const std::string line = in.Rest();

    const std::string field = quorvan::ExtractField(line, sep, first, last);
    FUZZ_CHECK(field.size() <= line.size());
    if (first == last && !field.empty()) {
        // One field never carries its separator.
        FUZZ_CHECK(field.find(sep) == std::string::npos);
        // A space separator must split at tabs as well.
        if (sep == ' ') FUZZ_CHECK(field.find('\t') == std::string::npos);
    }
    if (first > last) FUZZ_CHECK(field.empty());

    const std::string stripped = quorvan::StripComment(line);
    FUZZ_CHECK(stripped.find(';') == std::string::npos);
    FUZZ_CHECK(quorvan::Trim(stripped) == stripped);
    FUZZ_CHECK(quorvan::StripComment(stripped) == stripped);

    const std::string unquoted = quorvan::UnquotePath(line);
    // At most three characters may go. Adding 3 on the left avoids an unsigned wrap for shorter
    // lines.
    FUZZ_CHECK(unquoted.size() + 3 >= line.size() && unquoted.size() <= line.size());
    FUZZ_CHECK(line.find(unquoted) != std::string::npos);
    return 0;
}
