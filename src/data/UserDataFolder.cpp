#include "data/UserDataFolder.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "data/SaveDefaults.h"
#include "data/Sha256.h"
#include "number/Error.h"
#include "text/Text.h"

namespace quorvan {

namespace fs = std::filesystem;

namespace {

// The bytes of a file, or nothing when it is missing or not a readable file
// (ReadFileBytes never waits on a named pipe).
std::optional<std::string> ReadIfAny(const std::string& file) {
    try {
        return ReadFileBytes(file);
    } catch (const Error&) {
        return std::nullopt;
    }
}

std::string Join(const fs::path& folder, const std::string& relative) { return (folder / fs::path(relative)).string(); }

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

#ifndef _WIN32  // only the XDG installed layout looks beside the program's folder
std::string ProgramFolder(const std::string& programFilePath) {
    const fs::path folder = fs::path(programFilePath).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}
#endif

// Makes the missing folders up to `folder`, each flushed into the one that
// holds it. Returns the system's error when one could not be made (a failure
// shows again when a file is written there).
std::error_code MakeFolders(const fs::path& folder) {
    std::error_code ec;
    if (folder.empty() || fs::is_directory(folder, ec) || folder == folder.parent_path()) return {};
    if (const std::error_code above = MakeFolders(folder.parent_path())) return above;
    if (fs::exists(fs::symlink_status(folder, ec))) return std::make_error_code(std::errc::not_a_directory);
    if (fs::create_directory(folder, ec)) SyncFolder(folder.parent_path().string());
    return ec;
}

// The shipped files' relative paths with "/" between the parts, in byte order.
std::vector<std::string> ShippedFiles(const std::string& shipped) {
    std::vector<std::string> files;
    try {
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(shipped))
            if (e.is_regular_file()) files.push_back(e.path().lexically_relative(shipped).generic_string());
    } catch (const fs::filesystem_error&) {
        ThrowCannotOpen(shipped);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The shipped folder read once: its files' bytes and hashes.
struct ShippedCopy {
    std::vector<std::string> files;
    std::map<std::string, std::string> bytes, hashes;
};

ShippedCopy ReadShipped(const std::string& shipped, std::vector<std::string> files) {
    ShippedCopy copy;
    copy.files = std::move(files);
    for (const std::string& rel : copy.files) {
        std::string bytes = ReadFileBytes(Join(shipped, rel));
        copy.hashes[rel] = Sha256Hex(bytes);
        copy.bytes[rel] = std::move(bytes);
    }
    return copy;
}

// relative path -> laid hash; a stamp that is missing reads as empty.
std::map<std::string, std::string> ParseStamp(std::string_view text) {
    std::map<std::string, std::string> laid;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t space = line.find(' ');
        if (space != std::string_view::npos) laid[std::string(line.substr(space + 1))] = std::string(line.substr(0, space));
    }
    return laid;
}

std::string StampText(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    return text + '\n';
}

// Rewritten only when it says something new.
void WriteIfChanged(const std::string& file, const std::string& text, const WriteFault& fault) {
    if (ReadIfAny(file) != text) WriteFileBytes(text, file, fault);
}

// What a Save writes into a file of the folder, by the file's relative path.
enum class SavedKind { None, Options, Default, Units };

SavedKind KindOf(const std::string& rel) {
    if (rel == kOptionsFile) return SavedKind::Options;
    if (rel == kDimensionsFile || rel == kDecimalsFile || rel == kDigitsFile) return SavedKind::Default;
    if (rel.rfind("UnitData/", 0) == 0) return SavedKind::Units;
    return SavedKind::None;
}

// A name on no line (no line holds a line break): Save's pass with a name
// that matches nothing takes every mark of its kind off.
const Text kNoName = "\n";

// The entry as Save sees it: the first field of the line without its comment, trimmed.
Text EntryOf(std::string_view line) {
    const Text content = StripComment(line);
    return content.empty() ? Text() : Trim(ExtractField(content, ',', 1, 1));
}

// The name that carries `mark`, kNoName when no line does; nothing when two
// names carry it, which no Save leaves.
std::optional<Text> MarkedName(const Lines& lines, char mark) {
    std::optional<Text> name;
    for (const Text& line : lines) {
        const Text entry = EntryOf(line);
        if (entry.empty() || entry[0] != mark) continue;
        if (name && *name != entry.substr(1)) return std::nullopt;
        name = entry.substr(1);
    }
    return name.value_or(kNoName);
}

// Two lines that differ at most in the blanks and marks before their entry,
// with the same mark: what Saves in turn leave of one line (a mark taken off
// leaves a blank, one put before a name in column 1 widens the line).
bool SameEntryAndMark(std::string_view a, std::string_view b, std::string_view marks) {
    if (a == b) return true;
    if (StripComment(a).empty() || StripComment(b).empty()) return false;
    auto mark = [&](std::string_view line) {
        const Text entry = EntryOf(line);
        return !entry.empty() && marks.find(entry[0]) != std::string_view::npos ? entry[0] : '\0';
    };
    auto rest = [&](std::string_view line) {
        size_t at = 0;
        while (at < line.size() &&
               (static_cast<unsigned char>(line[at]) <= 32 || marks.find(line[at]) != std::string_view::npos))
            ++at;
        return line.substr(at);
    };
    return mark(a) == mark(b) && rest(a) == rest(b);
}

// The options a file's lines hold as Save writes them: `found` gets the keys
// that have lines. Nothing when a key's lines are not all one value as Save
// writes it.
std::optional<SaveChoices> OptionValues(const Lines& lines, std::vector<std::string>& found) {
    auto linesOf = [&](const SaveChoices& c, std::string_view key, bool& any) {
        any = false;
        for (const Text& line : lines) {
            const Text text = OptionLineFor(line, c);
            if (text.rfind(key, 0) != 0) continue;
            any = true;
            if (ReplaceOptionLine(line, text).changed) return false;
        }
        return true;
    };
    SaveChoices c;
    bool any = false;
    auto pick = [&](std::string_view key, auto set, const auto& values) {
        for (const auto v : values) {
            set(c, v);
            if (linesOf(c, key, any)) {
                if (any) found.emplace_back(key);
                return true;
            }
        }
        return !any;
    };
    const bool flags[] = {true, false};
    const FormatMode formats[] = {FormatMode::Auto, FormatMode::Scientific, FormatMode::Fixed, FormatMode::Grouped};
    if (!pick("AutoCalc", [](SaveChoices& s, bool v) { s.autoCalc = v; }, flags)) return std::nullopt;
    if (!pick("AutoFocus", [](SaveChoices& s, bool v) { s.autoFocus = v; }, flags)) return std::nullopt;
    if (!pick("Format", [](SaveChoices& s, FormatMode v) { s.format = v; }, formats)) return std::nullopt;
    return c;
}

// Save's pass over the options, for the keys the user's file has lines of.
bool ApplyOptions(Lines& lines, const SaveChoices& c, const std::vector<std::string>& keys) {
    bool any = false;
    for (Text& line : lines) {
        const Text text = OptionLineFor(line, c);
        if (std::none_of(keys.begin(), keys.end(), [&](const std::string& k) { return text.rfind(k, 0) == 0; }))
            continue;
        LineEdit e = ReplaceOptionLine(line, text);
        if (e.changed) {
            line = std::move(e.line);
            any = true;
        }
    }
    return any;
}

// The user's file `mine`, when it is `base` as Saves left it, carried over to
// `shipped`: the shipped bytes with the user's saved choices put in by Save's
// own passes (the bytes as they are when the choices change nothing).
// Nothing when `mine` differs from `base` in anything a Save does not write.
std::optional<std::string> CarrySaved(const std::string& rel, std::string_view base, std::string_view mine,
                                      std::string_view shipped) {
    const SavedKind kind = KindOf(rel);
    if (kind == SavedKind::None) return std::nullopt;
    Lines edited = SplitLines(base);
    const Lines saved = SplitLines(mine);
    if (edited.size() != saved.size()) return std::nullopt;
    Lines carried = SplitLines(shipped);
    bool changed = false;
    std::string_view marks;
    switch (kind) {
    case SavedKind::Options: {
        std::vector<std::string> keys;
        const std::optional<SaveChoices> c = OptionValues(saved, keys);
        if (!c) return std::nullopt;
        ApplyOptions(edited, *c, keys);
        if (edited != saved) return std::nullopt;
        changed = ApplyOptions(carried, *c, keys);
        break;
    }
    case SavedKind::Default: {
        const std::optional<Text> name = MarkedName(saved, '!');
        if (!name) return std::nullopt;
        ApplyDefaultMark(edited, *name, '!');
        changed = ApplyDefaultMark(carried, *name, '!');
        marks = "!";
        break;
    }
    case SavedKind::Units: {
        const std::optional<Text> from = MarkedName(saved, '<'), to = MarkedName(saved, '>');
        if (!from || !to) return std::nullopt;
        ApplyUnitChoices(edited, *from, *to);
        changed = ApplyUnitChoices(carried, *from, *to);
        marks = "<>";
        break;
    }
    case SavedKind::None: return std::nullopt;
    }
    for (size_t i = 0; i < saved.size(); ++i)
        if (!SameEntryAndMark(edited[i], saved[i], marks)) return std::nullopt;
    return changed ? JoinLines(carried) : std::string(shipped);
}

// What tells a changed file from an unchanged one without reading it: its
// identity, size and modification time, and for a shipped file the time of
// its last change too (a package manager may give a new file the old one's
// size and modification time, but not that). A shipped file modified less
// than kUntrusted ago gets a "?": a change in the same clock tick as this
// look would leave all of these as they are. "-" for a missing file.
constexpr std::chrono::seconds kUntrusted{3};
constexpr char kUntrustedMark = '?';

std::string Signature(const std::string& file, bool shipped) {
#ifdef _WIN32
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) return "-";
    const auto modified = fs::last_write_time(file, ec);
    if (ec) return "-";
    std::string sig = std::to_string(size) + ":" + std::to_string(modified.time_since_epoch().count());
    if (shipped && modified > fs::file_time_type::clock::now() - kUntrusted) sig += kUntrustedMark;
    return sig;
#else
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return "-";
    auto ns = [](const timespec& t) { return std::to_string(t.tv_sec) + "." + std::to_string(t.tv_nsec); };
    std::string sig = std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) +
                      ":" + ns(st.st_mtim);
    if (shipped) {
        sig += ":" + ns(st.st_ctim);
        const auto modified = std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
        if (modified > std::chrono::system_clock::now() - kUntrusted) sig += kUntrustedMark;
    }
    return sig;
#endif
}

// The lay rule over dest; returns the stamp it leaves. With a folder of
// copies (the user's folder), each file stamped with the shipped hash gets
// its copy there, written after the file and before the stamp; and a file
// the user changed only by Save since its copy was laid is carried over.
std::string Lay(const ShippedCopy& shipped, const fs::path& dest, const std::map<std::string, std::string>& laid,
                const std::string& stampFile, const std::string& copies, const WriteFault& fault,
                LayReport& report) {
    // A folder laid before copies were kept has none of the old shipped
    // bytes: its changed files stay kept, as they always did.
    const bool carry = !copies.empty() && IsFolder(copies);
    std::vector<std::string> stamp;
    for (const std::string& rel : shipped.files) {
        const std::string dst = Join(dest, rel);
        const std::string& bytes = shipped.bytes.at(rel);
        const std::string& srcHash = shipped.hashes.at(rel);
        const auto entry = laid.find(rel);
        const std::string laidHash = entry == laid.end() ? std::string() : entry->second;

        // What the decision below is made on: a writer that does not take
        // the lock (an editor) may change the file meanwhile, and then the
        // file is the user's.
        const std::string seen = Signature(dst, false);
        const StillWanted unchanged = [&] { return Signature(dst, false) == seen; };
        auto keep = [&] {
            report.kept.push_back(rel);
            if (!laidHash.empty()) stamp.push_back(laidHash + " " + rel);
        };
        auto laidNow = [&] {
            if (!copies.empty()) {
                const std::string copy = Join(copies, rel);
                MakeFolders(fs::path(copy).parent_path());
                WriteIfChanged(copy, bytes, fault);
            }
            stamp.push_back(srcHash + " " + rel);
        };

        // The shipped bytes in place of what was decided on, unless that changed.
        auto layShipped = [&](std::vector<std::string>& done) {
            if (!WriteFileBytesIf(bytes, dst, unchanged, fault)) return keep();
            done.push_back(rel);
            laidNow();
        };

        std::error_code ec;
        if (!fs::exists(dst, ec)) {
            MakeFolders(fs::path(dst).parent_path());
            layShipped(report.added);
            continue;
        }
        const std::optional<std::string> mine = ReadIfAny(dst);
        if (!mine) {
            // Nothing to compare, and nothing we may replace: it stays as the
            // user made it, and is judged again once it is a file.
            report.skipped.push_back(rel);
            if (!laidHash.empty()) stamp.push_back(laidHash + " " + rel);
            continue;
        }
        const std::string dstHash = Sha256Hex(*mine);
        if (dstHash == srcHash) {
            laidNow();
            continue;
        }
        if (dstHash == laidHash) {
            layShipped(report.refreshed);
            continue;
        }
        std::optional<std::string> carried;
        if (carry && srcHash != laidHash) {
            const std::optional<std::string> base = ReadIfAny(Join(copies, rel));
            if (base && Sha256Hex(*base) == laidHash) carried = CarrySaved(rel, *base, *mine, bytes);
            // Carried over already by a lay that ended before its stamp.
            if (!carried) carried = CarrySaved(rel, bytes, *mine, bytes);
        }
        if (carried && (*carried == *mine || WriteFileBytesIf(*carried, dst, unchanged, fault))) {
            report.carried.push_back(rel);
            laidNow();
        } else {
            keep();
        }
    }
    const std::string text = StampText(stamp);
    WriteIfChanged(stampFile, text, fault);
    return text;
}

using Signatures = std::vector<std::pair<std::string, std::string>>;  // relative path, signature

Signatures SignaturesOf(const fs::path& folder, const std::vector<std::string>& files, bool shipped) {
    Signatures sigs;
    for (const std::string& rel : files) sigs.emplace_back(rel, Signature(Join(folder, rel), shipped));
    return sigs;
}

// The record of one comparison: the stamp it found, every shipped file, and
// the user's files whose stamp lines differ from the shipped hashes (those
// that a lay would look at again).
std::string SeenText(const std::string& stamp, const Signatures& shipped, const Signatures& user) {
    std::string text = "stamp " + Sha256Hex(stamp) + "\n";
    for (const auto& [rel, sig] : shipped) text += "shipped " + sig + " " + rel + "\n";
    for (const auto& [rel, sig] : user) text += "user " + sig + " " + rel + "\n";
    return text;
}

// Whether the record of the last comparison still holds, so that nothing
// shipped changed since and a lay would do nothing. Reads the stamp and the
// record, and looks at the other files without reading them.
bool NothingNewer(const DataFolderChoice& c) {
    const std::optional<std::string> seen = ReadIfAny(c.seenFile);
    if (!seen) return false;
    std::vector<std::string> pending;
    for (size_t at = 0; at < seen->size();) {
        const size_t end = std::min(seen->find('\n', at), seen->size());
        const std::string_view line = std::string_view(*seen).substr(at, end - at);
        at = end + 1;
        if (line.rfind("shipped ", 0) == 0 && line.substr(0, line.find(' ', 8)).back() == kUntrustedMark) return false;
        if (line.rfind("user ", 0) == 0) {
            const size_t space = line.find(' ', 5);
            if (space == std::string_view::npos) return false;
            pending.emplace_back(line.substr(space + 1));
        }
    }
    try {
        const std::vector<std::string> files = ShippedFiles(c.shippedFolder);
        return *seen == SeenText(ReadIfAny(c.stampFile).value_or(""), SignaturesOf(c.shippedFolder, files, true),
                                 SignaturesOf(c.paths.dataFolder, pending, false));
    } catch (const Error&) {
        return false;
    }
}

// The user's files kept although the shipped one changed (their stamp lines
// differ from the shipped hashes) that the user has not been told of; the
// note beside the stamp then holds them all as told. Looked at whenever the
// record of the last comparison fails, so that a start killed before it
// told still has a successor that does.
std::vector<std::string> NewlyKept(const DataFolderChoice& c, const ShippedCopy& shipped,
                                   const std::map<std::string, std::string>& stamped, const WriteFault& fault) {
    const std::map<std::string, std::string> told = ParseStamp(ReadIfAny(c.keptNoteFile).value_or(""));
    std::vector<std::string> lines, fresh;
    for (const std::string& rel : shipped.files) {
        const std::string& srcHash = shipped.hashes.at(rel);
        const auto entry = stamped.find(rel);
        if (entry != stamped.end() && entry->second == srcHash) continue;
        std::error_code ec;
        if (!fs::is_regular_file(Join(c.paths.dataFolder, rel), ec)) continue;  // skipped, or gone
        lines.push_back(srcHash + " " + rel);
        const auto said = told.find(rel);
        if (said == told.end() || said->second != srcHash) fresh.push_back(rel);
    }
    if (fresh.empty() && told.size() == lines.size()) return fresh;
    try {
        WriteIfChanged(c.keptNoteFile, lines.empty() ? std::string() : StampText(lines), fault);
    } catch (const Error&) {
        // Told all the same; a later start may tell it once more.
    }
    return fresh;
}

// Compares the shipped folder with the stamp, lays it when it is newer
// (holding the writers' lock), and records what was compared. Returns the
// kept files to tell the user of.
std::vector<std::string> Refresh(const DataFolderChoice& c, const WriteFault& fault,
                                 std::chrono::milliseconds lockWait) {
    std::vector<std::string> kept;
    std::vector<std::string> files = ShippedFiles(c.shippedFolder);
    // Taken before anything is read: what changes from here on differs from
    // the record at the next start.
    const Signatures shippedSigs = SignaturesOf(c.shippedFolder, files, true);
    const Signatures userSigs = SignaturesOf(c.paths.dataFolder, files, false);
    const ShippedCopy shipped = ReadShipped(c.shippedFolder, std::move(files));

    std::string stamp = ReadIfAny(c.stampFile).value_or("");
    auto differs = [&](const std::map<std::string, std::string>& lines, const std::string& rel) {
        const auto entry = lines.find(rel);
        return entry == lines.end() || entry->second != shipped.hashes.at(rel);
    };
    auto newer = [&](const std::map<std::string, std::string>& laid) {
        return std::any_of(shipped.files.begin(), shipped.files.end(),
                           [&](const std::string& rel) { return differs(laid, rel); });
    };
    if (newer(ParseStamp(stamp))) {
        const WriterLock lock(c.paths.lockFile, lockWait);
        if (!lock.Held()) throw Error("another copy of the program is writing it");
        // Another copy of the program, started at the same moment, may have
        // laid it while this one waited.
        stamp = ReadIfAny(c.stampFile).value_or("");
        const std::map<std::string, std::string> laid = ParseStamp(stamp);
        if (newer(laid)) {
            LayReport report;
            stamp = Lay(shipped, c.paths.dataFolder, laid, c.stampFile, c.copiesFolder, fault, report);
        }
    }
    const std::map<std::string, std::string> now = ParseStamp(stamp);
    kept = NewlyKept(c, shipped, now, fault);
    // The lay writes none of these: their signatures from before it still hold.
    Signatures pending;
    for (const auto& [rel, sig] : userSigs)
        if (differs(now, rel)) pending.emplace_back(rel, sig);
    WriteIfChanged(c.seenFile, SeenText(stamp, shippedSigs, pending), fault);
    return kept;
}

// A folder that exists after all (another copy of the program made it) is ready.
PrepareResult Failed(bool ready, std::string reason) {
    PrepareResult r;
    r.ready = ready;
    if (!ready) r.problem = std::move(reason);
    return r;
}

// A byte copy of the shipped folder at the user's folder, which does not
// exist yet.
PrepareResult CreateFromShipped(const DataFolderChoice& c, const WriteFault& fault) {
    const std::string& dest = c.paths.dataFolder;
    Signatures sigs;
    ShippedCopy shipped;
    std::string reason;
    try {
        std::vector<std::string> files = ShippedFiles(c.shippedFolder);
        sigs = SignaturesOf(c.shippedFolder, files, true);
        shipped = ReadShipped(c.shippedFolder, std::move(files));
        // The system's own word where the folder that holds it cannot be made
        // (a path under a file, a read-only or full home).
        if (const std::error_code ec = MakeFolders(fs::path(dest).parent_path())) reason = ec.message();
        NewFolder folder(dest, fault);
        for (const std::string& rel : shipped.files) {
            const std::string to = Join(folder.Temporary(), rel);
            fs::create_directories(fs::path(to).parent_path());
            WriteFileBytes(shipped.bytes.at(rel), to, fault);
        }
        // Taken by another copy of the program started at the same moment:
        // that one is as good.
        if (!folder.Commit()) return Failed(IsFolder(dest), "the name is taken by something that is not a folder");
    } catch (const std::exception& e) {
        return Failed(IsFolder(dest), reason.empty() ? e.what() : reason);
    }
    std::vector<std::string> lines;
    for (const std::string& rel : shipped.files) lines.push_back(shipped.hashes.at(rel) + " " + rel);
    const std::string stamp = StampText(lines);
    try {
        for (const std::string& rel : shipped.files) {
            const std::string copy = Join(c.copiesFolder, rel);
            MakeFolders(fs::path(copy).parent_path());
            WriteIfChanged(copy, shipped.bytes.at(rel), fault);
        }
        WriteIfChanged(c.stampFile, stamp, fault);
        WriteIfChanged(c.seenFile, SeenText(stamp, sigs, {}), fault);
    } catch (const std::exception&) {
        // Without a stamp the next start stamps the files still equal to the shipped ones.
    }
    return {};
}

}  // namespace

DataFolderChoice LocateDataFolder(const std::string& programFilePath, const std::string& userDataHome) {
    DataFolderChoice choice;
    choice.paths = MakeDataPaths(programFilePath);
    if (IsFolder(choice.paths.dataFolder)) return choice;
#ifdef _WIN32
    // A Windows program is a portable folder: its data lies beside it or is
    // missing. The installed layout below (PREFIX/share and a copy in the
    // user's data home) is the XDG one.
    (void)userDataHome;
    return choice;
#else

    const std::string shipped =
        (fs::path(ProgramFolder(programFilePath)) / ".." / "share" / "quorvan" / kDataFolderName).lexically_normal().string();
    if (userDataHome.empty() || !fs::path(userDataHome).is_absolute()) {
        if (IsFolder(shipped)) {
            choice.paths = DataPathsForFolder(shipped);
            choice.paths.readOnly = true;
        }
        return choice;
    }
    const fs::path home = fs::path(userDataHome) / "quorvan";
    const std::string user = (home / kDataFolderName).string();
    if (!IsFolder(user) && !IsFolder(shipped)) return choice;
    choice.paths = DataPathsForFolder(user);
    choice.paths.lockFile = (home / kLockFileName).string();
    choice.shippedFolder = shipped;
    choice.stampFile = (home / kStampFileName).string();
    choice.seenFile = (home / kSeenFileName).string();
    choice.copiesFolder = (home / kCopiesFolderName).string();
    choice.keptNoteFile = (home / kKeptNoteName).string();
    return choice;
#endif
}

LayReport LayDataFolder(const std::string& shippedFolder, const std::string& dest, const std::string& stampFile) {
    const ShippedCopy shipped = ReadShipped(shippedFolder, ShippedFiles(shippedFolder));
    LayReport report;
    Lay(shipped, dest, ParseStamp(ReadIfAny(stampFile).value_or("")), stampFile, {}, {}, report);
    return report;
}

PrepareResult PrepareDataFolder(const DataFolderChoice& choice, const WriteFault& fault,
                                std::chrono::milliseconds lockWait) {
    if (choice.shippedFolder.empty()) return {};
    if (!IsFolder(choice.paths.dataFolder)) {
        if (!IsFolder(choice.shippedFolder)) return Failed(false, "no shipped folder to make it from");
        return CreateFromShipped(choice, fault);
    }
    if (!IsFolder(choice.shippedFolder) || NothingNewer(choice)) return {};
    PrepareResult result;
    try {
        result.kept = Refresh(choice, fault, lockWait);
    } catch (const std::exception& e) {
        // Every file written so far is whole, and the stamp and the record
        // still describe the folder as it was before them: the next start
        // compares again and goes on.
        result.problem = e.what();
    }
    return result;
}

DataFolderChoice ResolveDataFolder(const std::string& programFilePath, const std::string& userDataHome) {
    DataFolderChoice choice = LocateDataFolder(programFilePath, userDataHome);
    const PrepareResult prepared = PrepareDataFolder(choice);
    if (!prepared.kept.empty()) {
        std::string files;
        for (const std::string& rel : prepared.kept) files += (files.empty() ? "" : ", ") + rel;
        choice.keptNotice = "the upgrade kept your own version of " + files + " in " + choice.paths.dataFolder +
                            ", although the shipped one changed; 'quorvan-cli check' lists them beside the shipped "
                            "ones to compare";
    }
    if (prepared.problem.empty()) return choice;
    const std::string user = choice.paths.dataFolder;
    const std::string shipped = choice.shippedFolder;
    if (prepared.ready) {
        choice.notice = "cannot bring the data folder " + user + " up to date with the shipped folder " + shipped +
                        " (" + prepared.problem + "); reading it as it is";
    } else if (IsFolder(shipped)) {
        // Read as when there is no usable home: the data is there all along.
        choice = DataFolderChoice{};
        choice.paths = DataPathsForFolder(shipped);
        choice.paths.readOnly = true;
        choice.notice = "cannot create the data folder " + user + " (" + prepared.problem +
                        "); reading the shipped folder " + shipped + ", which Save cannot change";
    }
    return choice;
}

std::vector<KeptFile> KeptBackFiles(const DataFolderChoice& choice) {
    std::vector<KeptFile> kept;
    if (choice.shippedFolder.empty() || !IsFolder(choice.shippedFolder) || !IsFolder(choice.paths.dataFolder))
        return kept;
    const std::map<std::string, std::string> laid = ParseStamp(ReadIfAny(choice.stampFile).value_or(""));
    for (const std::string& rel : ShippedFiles(choice.shippedFolder)) {
        const std::optional<std::string> mine = ReadIfAny(Join(choice.paths.dataFolder, rel));
        if (!mine) continue;
        const std::string shippedHash = Sha256Hex(ReadFileBytes(Join(choice.shippedFolder, rel)));
        const std::string userHash = Sha256Hex(*mine);
        const auto entry = laid.find(rel);
        const std::string laidHash = entry == laid.end() ? std::string() : entry->second;
        // Changed by the user, and the shipped one is not what it was made from.
        if (userHash != shippedHash && userHash != laidHash && shippedHash != laidHash)
            kept.push_back({Join(choice.paths.dataFolder, rel), Join(choice.shippedFolder, rel)});
    }
    return kept;
}

}  // namespace quorvan
