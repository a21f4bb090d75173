/*
 * Cuts lines and values of the data files by byte tests alone, keeping bytes above 127 as they
 * are. CleanLines repeats the steps of StripComment inside the caller's list, so the two must
 * change together. Trim, StripComment and ExtractField return copies, while TrimmedView and
 * FieldView return views that are valid only as long as the caller's bytes.
 */
#include "text/Text.h"

namespace quorvan {

Text Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlankByte(s[b])) ++b;
    while (e > b && IsBlankByte(s[e - 1])) --e;
    return Text(s.substr(b, e - b));
}

std::string_view TrimmedView(std::string_view s) {
    while (!s.empty() && IsBlankByte(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlankByte(s.back())) s.remove_suffix(1);
    return s;
}

Text UpperAscii(std::string_view s) {
    Text r(s);
    for (char& c : r)
        c = UpperAsciiChar(c);
    return r;
}

// `upper` must hold no a..z: the text's letters are raised before the comparison, so a lower-case
// letter there never matches.
bool EqualsUpperAscii(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (UpperAsciiChar(text[i]) != upper[i]) return false;
    }
    return true;
}

Text StripComment(std::string_view line) {
    Text t = Trim(line);
    const size_t semi = t.find(';');
    if (semi == Text::npos) return t;
    return Trim(std::string_view(t).substr(0, semi));
}

void CleanLines(Lines& lines) {
    // Stripping a line never depends on its neighbours, so deleting the empty
    // ones while compacting gives the same list as restarting the walk after
    // each deletion, in one pass and without new allocations.
    size_t kept = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        Text& line = lines[i];
        size_t b = 0, e = line.size();
        while (b < e && IsBlankByte(line[b])) ++b;
        // Without a ';' find gives npos, which is not below e, so the end stays where it is.
        if (const size_t semi = line.find(';', b); semi < e) e = semi;
        while (e > b && IsBlankByte(line[e - 1])) --e;
        if (b == e) continue;
        // The tail goes first, because erasing the front would shift the offset e.
        line.erase(e);
        line.erase(0, b);
        if (kept != i) lines[kept] = std::move(line);
        ++kept;
    }
    lines.resize(kept);
}

Text ExtractField(std::string_view line, char separator, int first, int last) {
    const bool spaceSep = separator == ' ';
    auto endsField = [&](char c) { return c == separator || (spaceSep && c == '\t'); };
    Text result;
    int counter = 1;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (first <= counter && counter <= last) result.push_back(c);
        if (endsField(c)) {
            ++counter;
            if (counter > last) break;
            if (spaceSep) {
                ++i;
                while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
                continue;
            }
        }
        ++i;
    }
    // The separator that closes field `last` was copied before the count passed it: fields 2..2 of
    // "a,b,c" collect "b," and lose the comma here.
    if (!result.empty() && endsField(result.back())) result.pop_back();
    return result;
}

std::string_view FieldView(std::string_view line, char separator, int n) {
    size_t start = 0;
    for (int i = 1; i < n; ++i) {
        const size_t at = line.find(separator, start);
        if (at == std::string_view::npos) return {};
        start = at + 1;
    }
    // For "a," and n = 2, start equals the line's size, which substr accepts, giving an empty
    // view.
    const size_t end = line.find(separator, start);
    return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

Text UnquotePath(std::string_view value) {
    Text r(value);
    if (r.empty()) return r;
    if (r.front() == '\'' || r.front() == '"') r.erase(0, 1);
    if (!r.empty() && (r.back() == '\'' || r.back() == '"')) r.pop_back();
    // The closing quote must be gone by now, or it would hide a backslash standing just before it.
    if (!r.empty() && r.back() == '\\') r.pop_back();
    return r;
}

}  // namespace quorvan
