// Writing the window's present choices back into the data files as the
// defaults of the next load, line by line and in place: comments, blank lines,
// line order and every unrelated line survive, and a file is written only when
// one of its lines actually changed.
#pragma once

#include <chrono>
#include <string_view>

#include "data/DataFolder.h"
#include "data/FormatMode.h"
#include "text/DataFile.h"
#include "text/Text.h"

namespace quorvan {

// A rewritten line and whether it differs from the line as read.
struct LineEdit {
    Text line;
    bool changed = false;
};

// Rebuilds an options-file line as `newText` ("AutoCalc = Y" ...), keeping the
// line's comment (the text between its first and second ';', trimmed) as
// " ;" + comment; anything after a second ';' is dropped. The rebuilt line
// starts in column 1. `changed` compares the bytes exactly, so case, blanks and
// indentation count. Never fails.
LineEdit ReplaceOptionLine(std::string_view line, std::string_view newText);

// Puts `mark` ('!', '<' or '>') on the line when its first ','-field names
// `name`, takes it off (overwritten by one blank) when the line carries it for
// another name, and leaves every other line alone. A blank or control byte just
// before the name is overwritten by the mark; a name in column 1 (or an empty
// first field) gets the mark inserted at the very start. Comment-only and blank
// lines are never touched; names compare as exact bytes. Never fails.
LineEdit MoveDefaultMark(std::string_view line, std::string_view name, char mark);

// The From pass of a unit file: MoveDefaultMark with '<', except that a line
// whose entry is '>' followed by the From name gets '<' in place of its '>'
// when the To unit is another one. Without it a swap of From and To, then
// Save, would lose the From choice: the '>' line could never take '<', and the
// To pass takes its '>' off. With the same unit on both sides the line keeps
// the one mark it has, as MoveDefaultMark leaves it.
LineEdit MoveFromMark(std::string_view line, std::string_view fromName, std::string_view toName);

// The window's state as Save reads it, all taken at the moment of saving.
// Every text holds the list items' original bytes.
struct SaveChoices {
    bool autoCalc = true;
    bool autoFocus = true;
    FormatMode format = FormatMode::Auto;  // the checked format button
    int dimensionIndex = -1;  // selected index of lboDimensions, -1 when none
    Text dimensionName;       // that item's text; empty when none is selected
    Text dimensionFile;       // the DimensionFiles item at dimensionIndex (empty for a separator entry)
    Text decimalsEntry;       // lboDecDigits item at SavedDecimalsIndex; empty when that index is negative
    Text digitsEntry;         // lboTotDigits item at SavedDigitsIndex; empty when that index is negative
    Text fromUnit;            // selected item of lboUnitsFrom; empty when none
    Text toUnit;              // selected item of lboUnitsTo; empty when none
};

// The options-file text for a line whose key is AutoCalc, AutoFocus or Format
// (matched by prefix on the upper-cased line before its comment), or empty
// when the line is none of them and stays as it is.
Text OptionLineFor(std::string_view line, const SaveChoices& choices);

// Save's passes over one file's lines, each as SaveDefaults runs it over its
// file; each returns whether a line changed. The user's folder applies a
// user's saved choices to a newer shipped file with them.
// The options file: every AutoCalc, AutoFocus and Format line.
bool ApplyOptionChoices(Lines& lines, const SaveChoices& choices);
// A list with one default (Dimens.txt, DecDigit.txt, TotDigit.txt: '!').
bool ApplyDefaultMark(Lines& lines, std::string_view name, char mark);
// A unit file: the From pass ('<'), then the To pass ('>') over its result.
bool ApplyUnitChoices(Lines& lines, std::string_view fromUnit, std::string_view toUnit);

// Rewrites, in this order, dataPath + "Quorvan.txt", "Dimens.txt",
// "DecDigit.txt", "TotDigit.txt", then unitDataPath + dimensionFile (the From
// mark pass, then the To mark pass over the same lines; written once). Each
// file is read at the moment its turn comes and written back (atomically,
// through WriteDataFile and its `fault` seam) only when a line changed.
//
// Errors (quorvan::Error, message as the user sees it) end Save at the file
// where they arise; files before it stay rewritten, files after it untouched:
//   "Cannot open file <path>"   a file that cannot be read; with a separator
//                               dimension (empty dimensionFile) this is the
//                               unit folder itself, unitDataPath;
//   "Cannot create file <path>" a file that cannot be written (the original
//                               stays intact), or one that would be written
//                               in a read-only data folder (paths.readOnly),
//                               or the first one to be written in the user's
//                               folder while another of its writers held
//                               paths.lockFile for the whole of `lockWait`;
//   "List index out of bounds (-1)"  no dimension selected, raised at the
//                               unit-file step after the four others are done.
// Save changes nothing but the files; the window keeps its state.
void SaveDefaults(const DataPaths& paths, const SaveChoices& choices, const WriteFault& fault = {},
                  std::chrono::milliseconds lockWait = kWriterLockWait);

}  // namespace quorvan
