// quorvan-cli: converts, lists and checks a data folder from a terminal,
// with exactly the window's readers, formula and formatting.
#pragma once

#include <array>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "text/Separators.h"

namespace quorvan::cli {

enum ExitCode { kOk = 0, kFailure = 1, kUsage = 2 };

// The long options, without their "--": those that take a value (the next
// argument, or the text after "=") and the flags, which take none. "-h" and
// "-V" are the flags' short forms.
inline constexpr std::array<std::string_view, 6> kValueOptions = {"data",   "locale",   "dimension",
                                                                  "format", "decimals", "digits"};
inline constexpr std::array<std::string_view, 2> kFlagOptions = {"help", "version"};

struct Environment {
    std::string programPath;   // to find the data folder beside the program, or the shipped one
    std::string userDataHome;  // where the user's own data folder goes; empty for none
    Separators systemSeparators;
    std::istream* input = nullptr;  // standard input, for `convert -`
};

// args excludes the program name. Output goes to out, diagnostics to err.
// Output that cannot be written (a WriteError raised by out's buffer, or out
// gone bad by the final flush) ends the run at once with exit status 1 and
// "quorvan-cli: write error: REASON" on err; a closed pipe ends it silently.
int Run(const std::vector<std::string>& args, const Environment& env, std::ostream& out, std::ostream& err);

}  // namespace quorvan::cli
