// Reading a data file into lines and writing lines back, without losing the
// user's file when a write fails half-way.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "text/Text.h"

namespace quorvan {

// Splits bytes into lines: CR, LF and CR LF end a line (LF CR is two breaks),
// a NUL ends the text, a final break adds no empty line. No charset conversion.
Lines SplitLines(std::string_view bytes);

// The bytes of a written file: every line followed by CR LF.
std::string JoinLines(const Lines& lines);

// Reads the file whole. Anything that is not a readable regular file (a folder
// included) raises "Cannot open file <path>".
std::string ReadFileBytes(const std::string& path);
Lines ReadDataFile(const std::string& path);

// The steps of a write, in order; a test seam may fail any of them (return
// true) or pause there.
enum class WriteStep { CreateTemporary, WriteBytes, Flush, Replace };
using WriteFault = std::function<bool(WriteStep step, const std::string& path)>;

// Writes the lines (each followed by CR LF) to a temporary file beside the
// target, flushes it to disk and renames it over the target, keeping the
// target's permissions and writing through a symbolic link. Where the folder
// is not writable but the file is, writes the file in place. Any failure
// raises "Cannot create file <path>" and leaves the original intact.
void WriteDataFile(const Lines& lines, const std::string& path, const WriteFault& fault = {});

// The temporary files that WriteDataFile makes beside `path` carry this infix;
// a write removes stale ones that an interrupted write left behind.
inline constexpr std::string_view kTemporaryInfix = ".quorvan-tmp-";

// Removes the temporaries that an interrupted write of `path` left beside it.
// WriteDataFile does this itself; a caller that decides not to write a file
// calls it so that leftovers still go. Never fails.
void RemoveStaleTemporaries(const std::string& path);

}  // namespace quorvan
