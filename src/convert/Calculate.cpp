#include "convert/Calculate.h"

#include <climits>
#include <exception>

#include "number/Error.h"
#include "text/NumberText.h"

namespace quorvan {

namespace {

const char* const kResultCaption = " Result ";

// A whole number as the lists hold it: an optional sign and decimal digits,
// within the int range; nothing else.
bool ParseWholeNumber(const Text& text, int& value) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        if (v > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (negative) v = -v;
    if (v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

// Characters as the system decodes the text, not bytes: the thousands separator
// may take several bytes (UTF-8, a double-byte code page) or one byte that the
// UTF-8 rule would not count (A0, the no-break space of a single-byte page).
size_t CharacterCount(const Text& s, const Separators& seps) { return seps.encoding.CharacterCount(s); }

bool EndsWith(const Text& s, const Text& tail) {
    return !tail.empty() && s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

ModeSetting ChooseModeSetting(FormatMode mode, const Text& entryText) {
    ModeSetting setting;
    setting.mode = mode;
    if (mode == FormatMode::Auto) return setting;
    const Text entry = Trim(entryText);
    int n = 0;
    if (!ParseWholeNumber(entry, n)) throw Error("'" + entry + "' is not a valid integer value");
    if (mode == FormatMode::Scientific) {
        setting.precision = n;
        setting.digits = 1;
        setting.resultNote = "to " + entry + " digit";
    } else {
        setting.precision = 18;
        setting.digits = n;
        setting.resultNote = "to " + entry + " decimal place";
    }
    if (n != 1) setting.resultNote += "s";
    setting.resultCaption = kResultCaption + setting.resultNote + " ";
    return setting;
}

InputCheck CheckInput(const Text& inputText, const Separators& seps) {
    InputCheck check;
    const Text t = Trim(inputText);
    check.ok = !t.empty() && TryTextToNumber(t, seps, check.value);
    return check;
}

Coefficients ConvertCoefficients(const Text& factor, const Text& offset, const Text& power, const Separators& seps) {
    Coefficients c;
    c.factor = TextToNumber(factor, seps);
    c.offset = TextToNumber(offset, seps);
    c.power = TextToNumber(power, seps);
    return c;
}

ResultFit FitResultText(Text& s, const Separators& seps, size_t maxLength) {
    ResultFit fit;
    fit.general = s.find('E') != Text::npos;
    if (!fit.general) {
        while (CharacterCount(s, seps) > maxLength && s.find(seps.decimal) != Text::npos && EndsWith(s, "0")) {
            s.pop_back();
            if (EndsWith(s, seps.decimal)) s.erase(s.size() - seps.decimal.size());
            fit.trimmed = true;
        }
    }
    fit.tooLong = CharacterCount(s, seps) > maxLength;
    return fit;
}

void WriteResultText(Text& text, Extended x, const Coefficients& from, const Coefficients& to,
                     const ModeSetting& setting, const Separators& seps, size_t maxLength) {
    const Extended y = ConvertValue(x, from, to);
    text.clear();
    AppendFormattedValue(text, y, setting.mode, setting.precision, setting.digits, seps);
    FitResultText(text, seps, maxLength);
}

ResultDisplay ConvertAndFormat(Extended x, const Coefficients& from, const Coefficients& to, const ModeSetting& setting,
                               const Separators& seps, size_t maxLength) {
    ResultDisplay display;
    display.resultNote = setting.resultNote;
    display.resultCaption = setting.resultCaption;
    try {
        const Extended y = ConvertValue(x, from, to);
        Text s = FormatValue(y, setting.mode, setting.precision, setting.digits, seps);
        const ResultFit fit = FitResultText(s, seps, maxLength);
        Text note = setting.resultNote;
        Text caption = setting.resultCaption;
        if (fit.general && (setting.mode == FormatMode::Fixed || setting.mode == FormatMode::Grouped)) {
            // Too large for the fixed form: the decimals no longer describe the text.
            note.clear();
            caption = kResultCaption;
        }
        if (fit.tooLong) {
            caption += "(may need scrolling) ";
            display.captionRed = true;
        } else if (fit.trimmed) {
            note += " (trailing 0's truncated)";
            caption += "(trailing 0's truncated) ";
            display.trimmed = true;
        }
        display.text = std::move(s);
        display.resultNote = std::move(note);
        display.resultCaption = std::move(caption);
        display.ok = true;
    } catch (const std::exception& e) {
        display = ResultDisplay{};
        display.resultNote = setting.resultNote;
        display.resultCaption = setting.resultCaption;
        display.fault = e.what();
    }
    return display;
}

CalculationOutcome RunCalculation(const CalculationRequest& request, const Separators& seps,
                                  const CalculationHooks& hooks) {
    CalculationOutcome outcome;
    outcome.setting = ChooseModeSetting(request.mode, request.precisionEntry);
    outcome.display.resultNote = outcome.setting.resultNote;
    outcome.display.resultCaption = outcome.setting.resultCaption;
    if (hooks.showSetting) hooks.showSetting(outcome.setting);
    if (!IsRealUnitName(request.from.name) || !IsRealUnitName(request.to.name)) {
        outcome.stage = CalculationStage::StoppedAtGuard;
        return outcome;
    }

    const InputCheck input = CheckInput(request.input, seps);
    if (hooks.showInputValidity) hooks.showInputValidity(input.ok);

    // Converted whether the input is good or not; a coefficient that no longer
    // converts is not the input's fault and is not caught here.
    auto coefficients = [&](UnitSide side) {
        const Unit unit = hooks.fetchUnit ? hooks.fetchUnit(side) : side == UnitSide::From ? request.from : request.to;
        return ConvertCoefficients(unit.factor, unit.offset, unit.power, seps);
    };
    const Coefficients from = coefficients(UnitSide::From);
    const Coefficients to = coefficients(UnitSide::To);
    if (!input.ok) {
        outcome.stage = CalculationStage::InputRejected;
        return outcome;
    }

    // The guarded step. ConvertAndFormat catches its own faults; what reaches
    // the catch below comes from showing the result: in the window, the result
    // box's nested change handler (or an allocation that failed). Showing is
    // part of the step, so such an error means the result could not be shown:
    // the input is marked as not converted rather than the event ending in an
    // error box.
    try {
        outcome.display = ConvertAndFormat(input.value, from, to, outcome.setting, seps, request.resultMaxLength);
        if (outcome.display.ok && hooks.showResult) hooks.showResult(outcome.display);
    } catch (const std::exception& e) {
        outcome.display = ResultDisplay{};
        outcome.display.resultNote = outcome.setting.resultNote;
        outcome.display.resultCaption = outcome.setting.resultCaption;
        outcome.display.fault = e.what();
    }
    outcome.stage = outcome.display.ok ? CalculationStage::Shown : CalculationStage::Faulted;
    if (hooks.showInputValidity) hooks.showInputValidity(outcome.display.ok);
    return outcome;
}

CalculationOutcome ComputeCalculation(const CalculationRequest& request, const Separators& seps) {
    return RunCalculation(request, seps, CalculationHooks{});
}

}  // namespace quorvan
