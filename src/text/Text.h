// Byte-string routines for the data files: trimming, comments, fields, quotes.
// Texts are 8-bit bytes in the system code page; nothing here decodes them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvan {

using Text = std::string;
using Lines = std::vector<Text>;

// A byte of code 32 or less: a blank to every reader of the data files (a
// non-breaking space is none).
inline bool IsBlankByte(char c) { return static_cast<unsigned char>(c) <= 32; }

// The byte upper-cased if it is an ASCII letter a..z, else as it is.
inline char UpperAsciiChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Removes every blank byte from both ends (a non-breaking space stays).
Text Trim(std::string_view s);

// Trim without a copy.
std::string_view TrimmedView(std::string_view s);

// Upper-cases the ASCII letters a..z only.
Text UpperAscii(std::string_view s);

// Whether UpperAscii(text) equals `upper`, without a copy.
bool EqualsUpperAscii(std::string_view text, std::string_view upper);

// The line without its comment (from the first ';'), trimmed.
Text StripComment(std::string_view line);

// Replaces each line by its StripComment form and drops the empty ones, keeping
// the order. Same result as a restart-from-the-top walk, in one pass.
void CleanLines(Lines& lines);

// Fields first..last of the line (numbered from 1), untrimmed. A space
// separator also splits at tabs and takes a run of blanks as one separator.
Text ExtractField(std::string_view line, char separator, int first, int last);

// ExtractField(line, separator, n, n) without a copy, for a separator other
// than the space.
std::string_view FieldView(std::string_view line, char separator, int n);

// The value without a leading quote, a trailing quote and one trailing backslash.
Text UnquotePath(std::string_view value);

inline bool StartsWith(std::string_view s, char c) { return !s.empty() && s.front() == c; }

}  // namespace quorvan
