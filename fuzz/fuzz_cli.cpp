// quorvan-cli's argument handling and commands (check above all) over fuzzed
// arguments and fuzzed data files in a temporary data folder: Run never
// throws, returns 0, 1 or 2, prefixes what it writes on standard error (on
// success only warnings, such as a unit file it could not read), and
// check's exit status matches its report, where hints never count.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "FuzzSupport.h"
#include "cli/Cli.h"

using namespace quorvan;

namespace {

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// A program folder with QuorvanData/UnitData inside, made once and removed at exit.
struct Folder {
    std::filesystem::path root;
    std::filesystem::path data;
    Folder() {
        // Memory-backed where there is such a folder: the files change every run.
        std::error_code ec;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string tmpl = (base / "quorvan-fuzz-cli-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        root = tmpl;
        data = root / "QuorvanData";
        std::filesystem::create_directories(data / "UnitData");
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

const char* const kFiles[] = {"Quorvan.txt", "Dimens.txt", "DecDigit.txt", "TotDigit.txt",
                              "UnitData/A.txt", "UnitData/B.txt", "UnitData/C.txt"};

}  // namespace

// Input: records split at byte 0x1E. Record 0 holds the arguments split at
// 0x1F; records 1 to 7 are the files above (a missing record leaves the file
// out). The first byte picks the separators and whether --data is given.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Folder folder;
    FuzzInput in(data, size);
    const uint8_t flags = in.Byte();
    const std::vector<std::string> records = Split(in.Rest(), '\x1e');

    // Files are rewritten only when their record changed since the last run.
    static std::optional<std::string> written[std::size(kFiles)];
    for (size_t i = 0; i < std::size(kFiles); ++i) {
        const std::filesystem::path p = folder.data / kFiles[i];
        std::optional<std::string> wanted;
        if (i + 1 < records.size()) wanted = records[i + 1];
        if (wanted == written[i]) continue;
        if (wanted) {
            WriteFile(p, *wanted);
        } else {
            std::error_code ec;
            std::filesystem::remove(p, ec);
        }
        written[i] = std::move(wanted);
    }

    std::vector<std::string> args;
    if (flags & 1) args = {"--data", folder.data.string()};
    for (std::string a : Split(records[0], '\x1f')) {
        // The fuzzer's arguments stay inside the temporary folder.
        if (a.rfind("--data", 0) == 0) a = "--dat";
        args.push_back(std::move(a));
    }

    cli::Environment env;
    env.programPath = (folder.root / "quorvan-cli").string();
    env.systemSeparators = flags & 2 ? Separators::From(",", ".") : Separators::From(".", ",");
    std::ostringstream out, err;
    const int code = cli::Run(args, env, out, err);

    FUZZ_CHECK(code == cli::kOk || code == cli::kFailure || code == cli::kUsage);
    if (!err.str().empty()) FUZZ_CHECK(err.str().rfind("quorvan-cli: ", 0) == 0 && err.str().back() == '\n');
    if (code != cli::kOk && out.str().empty()) FUZZ_CHECK(!err.str().empty());
    const std::string o = out.str();
    if (!o.empty()) FUZZ_CHECK(o.back() == '\n');

    // check: a clean folder exits 0 with nothing printed; every finding is a
    // line "FILE:LINE: reason" or "FILE: reason" under the data folder.
    std::vector<std::string> positional;
    const auto takesNextArgument = [](const std::string& a) {
        return std::any_of(cli::kValueOptions.begin(), cli::kValueOptions.end(),
                           [&](std::string_view name) { return a == "--" + std::string(name); });
    };
    for (size_t i = 0; i < args.size(); ++i) {
        if (takesNextArgument(args[i])) {
            ++i;
            continue;
        }
        if (args[i] == "--") {
            positional.insert(positional.end(), args.begin() + static_cast<long>(i) + 1, args.end());
            break;
        }
        if (args[i].rfind("-", 0) == 0 && args[i].size() > 1 && (args[i][1] == '-' || args[i] == "-h" || args[i] == "-V")) continue;
        positional.push_back(args[i]);
    }
    const bool helpOrVersion = o.rfind("Usage:", 0) == 0 || o.rfind("quorvan-cli (Quorvan)", 0) == 0;
    if (positional == std::vector<std::string>{"check"} && err.str().empty() && !helpOrVersion) {
        const std::string prefix = folder.root.string() + "/QuorvanData/";
        bool finding = false;
        for (const std::string& line : Split(o.substr(0, o.empty() ? 0 : o.size() - 1), '\n')) {
            if (o.empty()) break;
            FUZZ_CHECK(line.rfind(prefix, 0) == 0);
            // "FILE:LINE: hint: ...": the reason of a finding may quote any text.
            const size_t colon = line.find(':', prefix.size());
            size_t end = colon == std::string::npos ? line.size() : colon + 1;
            while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
            const bool hint = colon != std::string::npos && end > colon + 1 && line.compare(end, 8, ": hint: ") == 0;
            if (!hint) finding = true;
        }
        FUZZ_CHECK((code == cli::kOk) == !finding);
    }
    return 0;
}
