#include "GnuUnits.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "support/TempFolder.h"

namespace quorvan::test {

namespace {

#ifdef _WIN32
#define popen _popen
#define pclose _pclose
#endif

// LC_ALL=C keeps the printed numbers in the C locale whatever the test
// environment's locale is; 17 significant digits round-trip a double.
std::string RunWithInput(const TempFolder& folder, const std::string& input) {
    folder.Write("queries.txt", input);
    const std::string command =
        "LC_ALL=C units -t -o %.17g --compact < '" + (folder.path() / "queries.txt").string() + "' 2>&1";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

std::vector<std::string> OutputLines(const std::string& out) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        lines.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::optional<double> ParseNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string QueryText(const GnuQuery& q) { return q.have + "\n" + q.want + "\n"; }

}  // namespace

bool GnuUnitsAvailable() {
    TempFolder folder;
    const auto answer = ParseNumber(RunWithInput(folder, "3 ft\nin\n"));
    return answer && *answer > 35.999 && *answer < 36.001;
}

std::vector<std::optional<double>> RunGnuUnits(const std::vector<GnuQuery>& queries,
                                               std::vector<std::string>* raw) {
    TempFolder folder;
    std::string input;
    for (const GnuQuery& q : queries) input += QueryText(q);

    // In terse mode a good answer is exactly one number per query. A query
    // that GNU units cannot answer prints an error of several lines and then
    // reads the next line as a new question, so a single failure shifts all
    // that follows: then each query is asked on its own to find the culprit.
    const std::vector<std::string> lines = OutputLines(RunWithInput(folder, input));
    std::vector<std::optional<double>> results;
    bool aligned = lines.size() == queries.size();
    for (size_t i = 0; aligned && i < lines.size(); ++i) {
        results.push_back(ParseNumber(lines[i]));
        aligned = results.back().has_value();
    }
    if (aligned) {
        if (raw) *raw = lines;
        return results;
    }
    results.clear();
    if (raw) raw->clear();
    for (const GnuQuery& q : queries) {
        std::string out = RunWithInput(folder, QueryText(q));
        while (!out.empty() && out.back() == '\n') out.pop_back();
        results.push_back(out.find('\n') == std::string::npos ? ParseNumber(out) : std::nullopt);
        if (raw) raw->push_back(out);
    }
    return results;
}

}  // namespace quorvan::test
