// The computing half of a calculation: everything the window shows after a
// keystroke, computed without touching a widget. The window applies the pieces
// in its own order of side effects; the CLI, the benchmarks and the fuzzers use
// ComputeCalculation, which runs them all.
#pragma once

#include "convert/Formula.h"
#include "convert/FormatValue.h"
#include "data/UnitData.h"
#include "text/Separators.h"
#include "text/Text.h"

namespace quorvan {

inline constexpr size_t kResultMaxLength = 25;

// Mode, precision and note, from the checked radio button and the trimmed text
// of the list entry in use (ignored in Auto).
struct ModeSetting {
    FormatMode mode = FormatMode::Auto;
    int precision = 18;
    int digits = 18;
    Text resultNote;                // "", "to 3 decimal places", "to 1 digit"...
    Text resultCaption = " Result "; // " Result " or " Result " + note + " "
};
// Raises "'<entry>' is not a valid integer value" when the entry is no whole number.
ModeSetting ChooseModeSetting(FormatMode mode, const Text& entry);

// A real unit name: not empty and not starting with '-' (the name trimmed).
bool IsRealUnitName(const Text& name);

// The trimmed input converted; ok is false for an empty or unconvertible text.
struct InputCheck {
    bool ok = false;
    Extended value = 0;
};
InputCheck CheckInput(const Text& inputText, const Separators& seps);

// The three coefficient texts converted, unprotected: a text that no longer
// converts raises the conversion error.
Coefficients ConvertCoefficients(const Text& factor, const Text& offset, const Text& power, const Separators& seps);

// The guarded step: convert, format, trim trailing zeros to fit, mark the
// caption. Any error inside gives ok == false and leaves note and caption as
// the ModeSetting had them.
struct ResultDisplay {
    bool ok = false;
    Text text;             // the result box's new text
    Text resultNote;       // the note after the step
    Text resultCaption;    // grpNumberTo's caption after the step
    bool captionRed = false;  // "(may need scrolling) "
    bool trimmed = false;     // "(trailing 0's truncated)"
    Text fault;               // when !ok: the error that ended the step
};
ResultDisplay ConvertAndFormat(Extended x, const Coefficients& from, const Coefficients& to, const ModeSetting& setting,
                               const Separators& seps, size_t maxLength = kResultMaxLength);

// All steps in one, for callers without a window.
struct CalculationRequest {
    FormatMode mode = FormatMode::Auto;
    Text precisionEntry;  // the list entry's text; ignored in Auto
    Text input;
    Unit from, to;        // names and coefficient texts as the unit table holds them
};
enum class CalculationStage { StoppedAtGuard, InputRejected, Faulted, Shown };
struct CalculationOutcome {
    CalculationStage stage = CalculationStage::StoppedAtGuard;
    ModeSetting setting;
    ResultDisplay display;  // meaningful when stage == Shown
};
CalculationOutcome ComputeCalculation(const CalculationRequest& request, const Separators& seps);

}  // namespace quorvan
