// The computing half of a calculation: everything the window shows after a
// keystroke, computed without touching a widget. RunCalculation is the one
// sequence of its steps: the window runs it with hooks that show each step on
// its widgets as the step ends; the CLI, the benchmarks and the fuzzers run it
// through ComputeCalculation, which shows nothing and returns the outcome.
#pragma once

#include <functional>

#include "convert/Formula.h"
#include "convert/FormatValue.h"
#include "data/UnitData.h"
#include "text/Separators.h"
#include "text/Text.h"

namespace quorvan {

// The maximum length the window gives its result box.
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

// The trimmed input converted; ok is false for an empty or unconvertible text.
struct InputCheck {
    bool ok = false;
    Extended value = 0;
};
InputCheck CheckInput(const Text& inputText, const Separators& seps);

// The three coefficient texts converted, unprotected: a text that no longer
// converts raises the conversion error.
Coefficients ConvertCoefficients(const Text& factor, const Text& offset, const Text& power, const Separators& seps);

// How a formatted result was fitted to the result box's maximum length.
struct ResultFit {
    bool general = false;  // exponent notation: no trailing zeros to drop
    bool trimmed = false;  // trailing zeros of the fraction were dropped
    bool tooLong = false;  // still longer than the box
};
// Drops the trailing zeros of a fixed-point text, and then its separator,
// while it is longer than maxLength characters.
ResultFit FitResultText(Text& s, const Separators& seps, size_t maxLength);

// The result box's text alone, as ConvertAndFormat shows it, written over
// `text`: for a column of values, with no note or caption to build, and no
// allocation once `text` has the capacity of a result (see
// AppendFormattedValue). Raises the conversion's error.
void WriteResultText(Text& text, Extended x, const Coefficients& from, const Coefficients& to,
                     const ModeSetting& setting, const Separators& seps, size_t maxLength);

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
// maxLength is the result box's maximum length in characters.
ResultDisplay ConvertAndFormat(Extended x, const Coefficients& from, const Coefficients& to, const ModeSetting& setting,
                               const Separators& seps, size_t maxLength);

// What one calculation works on.
struct CalculationRequest {
    FormatMode mode = FormatMode::Auto;
    Text precisionEntry;  // the list entry's text; ignored in Auto
    Text input;
    Unit from, to;        // names and coefficient texts as the unit table holds them
    // The result box's maximum length: a longer result loses trailing zeros
    // to fit, or is marked "(may need scrolling) ". The window passes its
    // box's own; the default is the length the window gives its box.
    size_t resultMaxLength = kResultMaxLength;
};
enum class CalculationStage { StoppedAtGuard, InputRejected, Faulted, Shown };
struct CalculationOutcome {
    CalculationStage stage = CalculationStage::StoppedAtGuard;
    ModeSetting setting;
    ResultDisplay display;  // meaningful when stage == Shown
};

enum class UnitSide { From, To };

// Where RunCalculation shows its steps, and where it fetches the coefficient
// texts; an unset hook does nothing (or, for fetchUnit, takes the request's
// unit). The window shows each step at once, and what it shows can run nested
// change handlers, so the order of the calls is part of its behaviour:
//   showSetting            the mode's note and caption, before the guard
//   (the guard: a side without a real unit, see IsRealUnitName, ends the run here)
//   showInputValidity(ok)  whether the trimmed input converts
//   fetchUnit(From), fetchUnit(To)
//                          the chosen units' coefficient texts, each side
//                          converted before the next is fetched; the window
//                          looks them up only now. A text that no longer
//                          converts raises out of RunCalculation, uncaught.
//   (a rejected input ends the run here)
//   showResult             the converted result, inside the guarded step
//   showInputValidity(ok)  again, false when the guarded step faulted
struct CalculationHooks {
    std::function<void(const ModeSetting&)> showSetting;
    std::function<void(bool ok)> showInputValidity;
    std::function<Unit(UnitSide)> fetchUnit;
    std::function<void(const ResultDisplay&)> showResult;
};

// The steps of one calculation, in their one order. Raises the errors of
// ChooseModeSetting and ConvertCoefficients; every error inside the guarded
// step (converting, formatting, showing the result) is caught and makes the
// stage Faulted.
CalculationOutcome RunCalculation(const CalculationRequest& request, const Separators& seps,
                                  const CalculationHooks& hooks);

// All steps, showing nothing: for callers without a window.
CalculationOutcome ComputeCalculation(const CalculationRequest& request, const Separators& seps);

}  // namespace quorvan
