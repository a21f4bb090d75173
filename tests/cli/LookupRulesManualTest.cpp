// The unit lookup's rules and the format defaults are written for three
// readers: in quorvan-cli's --help, in its manual page and in the README. Each
// copy words them its own way, but all must give the same steps in the same
// order, keep each example at its step and state the shared rules; a change to
// one copy alone fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"

namespace {

struct Copy {
    std::string name;
    std::string text;                // the whole copy as its reader reads it
    std::vector<std::string> steps;  // the numbered lookup steps, in order
};

std::string ReadSourceFile(const std::string& relative) {
    std::ifstream f(std::string(QUORVAN_SOURCE_DIR) + "/" + relative, std::ios::binary);
    EXPECT_TRUE(f) << relative;
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The first numbered items after the line `intro`: an item starts where
// `item` matches and goes on over the lines that `more` matches.
std::vector<std::string> NumberedSteps(const std::string& text, const std::string& intro, const std::regex& item,
                                       const std::regex& more) {
    std::vector<std::string> steps;
    const std::vector<std::string> lines = Lines(text);
    size_t i = 0;
    while (i < lines.size() && lines[i].find(intro) == std::string::npos) ++i;
    for (++i; i < lines.size(); ++i) {
        std::smatch m;
        if (std::regex_search(lines[i], m, item)) {
            steps.push_back(m.suffix());
        } else if (!steps.empty() && std::regex_search(lines[i], more)) {
            steps.back() += " " + lines[i];
        } else if (!steps.empty()) {
            break;
        }
    }
    return steps;
}

Copy Help() {
    quorvan::cli::Environment env;
    env.programPath = "quorvan-cli";
    std::ostringstream out, err;
    EXPECT_EQ(quorvan::cli::Run({"--help"}, env, out, err), quorvan::cli::kOk);
    Copy c{"--help", out.str(), {}};
    c.steps = NumberedSteps(c.text, "Units are found in steps", std::regex("^  [0-9]\\. "), std::regex("^     "));
    return c;
}

// The page as text: the font requests keep their words, the other requests
// break the text, and the escapes become the characters they print.
std::string RoffText(const std::string& roff) {
    static const std::regex fontRequest("^\\.(B|I|BR|RB|IR|RI|BI|IB)( |$)");
    std::string text;
    for (const std::string& line : Lines(roff)) {
        std::smatch m;
        if (std::regex_search(line, m, fontRequest)) {
            std::string words = m.suffix();
            words.erase(std::remove(words.begin(), words.end(), '"'), words.end());
            text += words + "\n";
        } else {
            text += line + "\n";  // other requests stay, so that the sections and steps can be found
        }
    }
    for (const auto& [escape, shown] : std::vector<std::pair<std::string, std::string>>{
             {"\\(lq", "\""}, {"\\(rq", "\""}, {"\\(aq", "'"}, {"\\-", "-"}, {"\\fB", ""}, {"\\fI", ""}, {"\\fR", ""},
             {"\\fP", ""}, {"\\e", "\\"}}) {
        for (size_t at = text.find(escape); at != std::string::npos; at = text.find(escape, at + shown.size()))
            text.replace(at, escape.size(), shown);
    }
    return text;
}

Copy ManualPage() {
    Copy c{"manual page", RoffText(ReadSourceFile("dist/linux/man/quorvan-cli.1.in")), {}};
    c.steps = NumberedSteps(c.text, ".SH FINDING UNITS", std::regex("^\\.IP [0-9]\\. [0-9]+$"), std::regex("^[^.]"));
    // An item's text is on the lines after its request.
    for (std::string& step : c.steps) step.erase(0, step.find_first_not_of(' '));
    return c;
}

Copy Readme() {
    const std::string all = ReadSourceFile("README.md");
    const size_t start = all.find("## The command-line companion");
    const size_t end = all.find("\n## ", start + 1);
    Copy c{"README", all.substr(start, end - start), {}};
    c.steps = NumberedSteps(c.text, "Units are found in steps", std::regex("^[0-9]\\. "), std::regex("^   "));
    return c;
}

// Lower case, words only: line breaks, markup and punctuation do not count.
std::string Words(const std::string& text) {
    std::string words;
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        const bool word = std::isalnum(c) || c == '\'' || c >= 0x80;
        if (word) {
            words += static_cast<char>(std::tolower(c));
        } else if (!words.empty() && words.back() != ' ') {
            words += ' ';
        }
    }
    if (!words.empty() && words.back() == ' ') words.pop_back();
    return words;
}

// The step's name: its first four words ("a spelling by rule").
std::string StepName(const std::string& step) {
    std::istringstream in(Words(step));
    std::string name, word;
    for (int n = 0; n < 4 && in >> word; ++n) name += (n ? " " : "") + word;
    return name;
}

std::set<std::string> QuotedExamples(const std::string& step) {
    std::set<std::string> examples;
    static const std::regex quoted("\"([^\"]*)\"");
    for (std::sregex_iterator it(step.begin(), step.end(), quoted), end; it != end; ++it) examples.insert((*it)[1]);
    return examples;
}

std::vector<Copy> AllCopies() { return {Help(), ManualPage(), Readme()}; }

TEST(LookupRulesManual, EveryCopyGivesTheSameStepsInTheSameOrder) {
    const std::vector<Copy> copies = AllCopies();
    const Copy& help = copies.front();
    ASSERT_EQ(help.steps.size(), 5u) << help.text;
    for (const Copy& c : copies) {
        ASSERT_EQ(c.steps.size(), help.steps.size()) << c.name;
        for (size_t k = 0; k < c.steps.size(); ++k)
            EXPECT_EQ(StepName(c.steps[k]), StepName(help.steps[k])) << c.name << ", step " << k + 1;
    }
}

TEST(LookupRulesManual, NoCopyGivesAnExampleAtAnotherStep) {
    const std::vector<Copy> copies = AllCopies();
    for (const Copy& a : copies) {
        for (const Copy& b : copies) {
            if (&a == &b || a.steps.size() != b.steps.size()) continue;
            for (size_t k = 0; k < a.steps.size(); ++k) {
                for (const std::string& example : QuotedExamples(a.steps[k])) {
                    if (QuotedExamples(b.steps[k]).count(example)) continue;
                    for (size_t j = 0; j < b.steps.size(); ++j)
                        EXPECT_FALSE(QuotedExamples(b.steps[j]).count(example))
                            << '"' << example << "\" is at step " << k + 1 << " in the " << a.name << " but at step "
                            << j + 1 << " in the " << b.name;
                }
            }
        }
    }
}

TEST(LookupRulesManual, EveryCopyStatesTheSharedRules) {
    const char* const rules[] = {
        "Units are found in steps, strongest first",
        "\"mPa\" never finds MPa",
        "The start of a name is never read as a unit: it lists the units it may mean",
        "An unknown name gets a hint",
        "those of the other name's dimension first",
        "Number and SI prefixes",
        "a result they all share to 15 significant digits is printed",
        "read 'mpg' as Miles per gallon (US mpg)",
    };
    for (const Copy& c : AllCopies()) {
        const std::string words = Words(c.text);
        for (const char* rule : rules) EXPECT_NE(words.find(Words(rule)), std::string::npos) << c.name << ": " << rule;
    }
}

// A script's output does not follow what the window saved: every copy gives
// the CLI's own defaults and the way to the saved ones.
TEST(LookupRulesManual, EveryCopyStatesTheFormatDefaults) {
    const char* const rules[] = {
        "whatever the window saved",
        "4 decimals",
        "10 digits",
        "--format saved takes the format and the marked decimals and digits from the data folder",
    };
    for (const Copy& c : AllCopies()) {
        const std::string words = Words(c.text);
        for (const char* rule : rules) EXPECT_NE(words.find(Words(rule)), std::string::npos) << c.name << ": " << rule;
    }
}

}  // namespace
