#include "cli/Batch.h"

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "text/NumberText.h"
#include "text/Text.h"

namespace quorvan::cli {

size_t ConvertLines(std::istream& in, std::ostream& out, std::ostream& err, const BatchConversion& c) {
    size_t bad = 0, number = 0;
    std::string line;  // reused: its capacity grows to the longest line once
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string_view value = TrimmedView(line);
        if (value.empty() || value == "-" || value == "+") {
            out << '\n';
            continue;
        }
        Extended x = 0;
        if (!TryTextToNumber(value, c.seps, x)) {
            out << '\n';
            err << number << ": '" << value << "' is not a number (decimal separator '" << c.seps.decimal << "')\n";
            ++bad;
            continue;
        }
        const ResultDisplay d = ConvertAndFormat(x, c.from, c.to, c.setting, c.seps, c.resultMaxLength);
        if (d.ok) {
            out << d.text << '\n';
        } else {
            out << '\n';
            err << number << ": " << d.fault << '\n';
            ++bad;
        }
    }
    return bad;
}

}  // namespace quorvan::cli
