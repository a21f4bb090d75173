// Text from the command line, standard input or a data file, made safe to
// quote in a message: a terminal must show it, not obey it.
#pragma once

#include <string>
#include <string_view>

namespace quorvan::cli {

// Appends the text with every byte 0x00-0x1F and 0x7F, every C1 control
// character (U+0080-U+009F in UTF-8) and every byte that is no part of valid
// UTF-8 written as \xHH; everything else (µ, °, ′) as it is. Applying it
// again changes nothing. Into a reused string it allocates nothing once the
// string is large enough.
void AppendPrintable(std::string& out, std::string_view text);

// AppendPrintable to a new string.
std::string Printable(std::string_view text);

// A message of several lines, each made Printable, its line breaks kept.
std::string PrintableLines(std::string_view message);

}  // namespace quorvan::cli
