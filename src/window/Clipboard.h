// Putting text on the system clipboard. Everything that copies goes through
// PutClipboardText, so tests can stand in for a clipboard that another program
// holds.
#pragma once

#include <QString>
#include <functional>

#include "text/Text.h"

namespace quorvan {

// Puts the bytes (decoded from the system's 8-bit code page) on the clipboard
// as plain text. Raises "Cannot open clipboard" when the clipboard could not
// be taken; nothing is copied then.
void PutClipboardText(const Text& bytes);

// Writes the text to the clipboard; false when the clipboard could not be taken.
using ClipboardWriter = std::function<bool(const QString&)>;

// Replaces the writer; an empty function restores the system clipboard.
// Returns the one before.
ClipboardWriter SetClipboardWriter(ClipboardWriter writer);

}  // namespace quorvan
