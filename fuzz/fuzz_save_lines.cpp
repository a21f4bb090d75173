// The line rewrites of Save: a default mark moves by at most one character,
// and an option line keeps its comment.
#include "FuzzSupport.h"
#include "data/SaveDefaults.h"

using namespace quorvan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    static const char kMarks[] = {'!', '<', '>'};
    const char mark = kMarks[in.Byte() % 3];
    const std::string name = in.Bytes(in.Byte() % 16);
    const std::string line = in.Rest();

    const LineEdit e = MoveDefaultMark(line, name, mark);
    FUZZ_CHECK(e.changed == (e.line != line));
    if (e.line.size() == line.size()) {
        size_t diffs = 0;
        for (size_t i = 0; i < line.size(); ++i) diffs += line[i] != e.line[i];
        FUZZ_CHECK(diffs <= 1);
    } else {
        // Grown by one: the mark inserted at the start.
        FUZZ_CHECK(e.line.size() == line.size() + 1 && e.line[0] == mark && e.line.substr(1) == line);
    }
    const LineEdit o = ReplaceOptionLine(line, "AutoCalc = Y");
    FUZZ_CHECK(o.line.rfind("AutoCalc = Y", 0) == 0);
    FUZZ_CHECK(o.changed == (o.line != line));
    FUZZ_CHECK(!ReplaceOptionLine(o.line, "AutoCalc = Y").changed);
    return 0;
}
