// The computing half of Calculate over fuzzed unit coefficient texts, input,
// mode and list entry: it never crashes, and the only thing that escapes is a
// quorvan::Error from a list entry that is no whole number or a coefficient
// that is no number, exactly as the window's event would end.
#include <algorithm>
#include <bitset>
#include <iterator>
#include <vector>

#include "FuzzSupport.h"
#include "convert/Calculate.h"
#include "number/Error.h"
#include "text/NumberText.h"

using namespace quorvan;

namespace {

// Code page 932's lead bytes: 81 40 is its ideographic space.
std::bitset<256> CodePage932LeadBytes() {
    std::bitset<256> lead;
    for (int b = 0x81; b <= 0x9F; ++b) lead[b] = true;
    for (int b = 0xE0; b <= 0xFC; ++b) lead[b] = true;
    return lead;
}

const Separators kSeps[] = {
    Separators::From(".", ","),
    Separators::From(",", "."),
    Separators::From(",", "\xe2\x80\xaf"),
    Separators::From(",", "\xa0", TextEncoding::SingleByte()),
    Separators::From(".", "\x81\x40", TextEncoding::DoubleByte(CodePage932LeadBytes())),
};

size_t Occurrences(const Text& s, const Text& part) {
    size_t n = 0;
    for (size_t at = s.find(part); at != Text::npos; at = s.find(part, at + part.size())) ++n;
    return n;
}

// A result holds ASCII and the separators only, and each separator is one
// character whatever its bytes.
size_t Characters(const Text& s, const Separators& seps) {
    return s.size() - Occurrences(s, seps.thousands) * (seps.thousands.size() - 1) -
           Occurrences(s, seps.decimal) * (seps.decimal.size() - 1);
}

// A list entry that Calculate takes: a sign, then digits, within the int range.
bool WholeNumber(const Text& t) {
    size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    if (i == t.size()) return false;
    long long v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        v = std::min(v * 10 + (t[i] - '0'), 1LL << 40);
    }
    return t[0] == '-' ? v <= 2147483648LL : v <= 2147483647LL;
}

}  // namespace

// Input: mode byte, separators byte, then the fields split at byte 0x01:
// entry, input, from name, factor, offset, power, to name, factor, offset, power.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    static const FormatMode kModes[] = {FormatMode::Auto, FormatMode::Scientific, FormatMode::Fixed, FormatMode::Grouped};
    const FormatMode mode = kModes[in.Byte() % 4];
    const Separators& seps = kSeps[in.Byte() % std::size(kSeps)];
    std::vector<Text> f;
    {
        const std::string rest = in.Rest();
        size_t start = 0;
        for (;;) {
            const size_t at = rest.find('\x01', start);
            f.push_back(rest.substr(start, at == std::string::npos ? std::string::npos : at - start));
            if (at == std::string::npos) break;
            start = at + 1;
        }
    }
    f.resize(10);

    CalculationRequest req;
    req.mode = mode;
    req.precisionEntry = f[0];
    req.input = f[1];
    req.from = Unit{f[2], f[3], f[4], f[5]};
    req.to = Unit{f[6], f[7], f[8], f[9]};

    CalculationOutcome out;
    try {
        out = ComputeCalculation(req, seps);
    } catch (const Error& e) {
        // Only a bad list entry or, past the guard, a coefficient that is no number.
        const bool badEntry = mode != FormatMode::Auto && !WholeNumber(Trim(f[0]));
        bool badCoefficient = false;
        if (IsRealUnitName(f[2]) && IsRealUnitName(f[6]))
            for (int i : {3, 4, 5, 7, 8, 9}) badCoefficient = badCoefficient || !IsNumber(f[static_cast<size_t>(i)], seps);
        FUZZ_CHECK(badEntry || badCoefficient);
        return 0;
    }

    const ModeSetting& s = out.setting;
    FUZZ_CHECK(s.resultCaption.rfind(" Result ", 0) == 0 && s.resultCaption.back() == ' ');
    switch (out.stage) {
        case CalculationStage::StoppedAtGuard:
            FUZZ_CHECK(!IsRealUnitName(f[2]) || !IsRealUnitName(f[6]));
            break;
        case CalculationStage::InputRejected:
            FUZZ_CHECK(!CheckInput(f[1], seps).ok);
            break;
        case CalculationStage::Faulted:
            FUZZ_CHECK(CheckInput(f[1], seps).ok && !out.display.ok);
            break;
        case CalculationStage::Shown: {
            const ResultDisplay& d = out.display;
            FUZZ_CHECK(d.ok && !d.text.empty());
            FUZZ_CHECK(d.text != "NAN" && d.text != "INF");
            FUZZ_CHECK(d.captionRed == (Characters(d.text, seps) > kResultMaxLength));
            FUZZ_CHECK(!(d.captionRed && d.trimmed));
            FUZZ_CHECK(d.resultCaption.rfind(" Result ", 0) == 0 && d.resultCaption.back() == ' ');
            // The result swap puts the text into the input box: every form but
            // the grouped one reads back as a number.
            const bool grouped = mode == FormatMode::Grouped && d.text.find('E') == Text::npos;
            if (!grouped) FUZZ_CHECK(IsNumber(d.text, seps));
            break;
        }
    }
    return 0;
}
