// What the user's choices do: the handlers of the lists, the edit boxes, the
// swap buttons, the format buttons and the Auto menu, and Calculate with its
// two helpers. Setting an edit box's text or checking a radio button runs that
// control's handler nested, before the next step here (see SetEditText and
// CheckRadio); selecting a list entry from code runs nothing, so the handlers
// call the list handlers themselves where needed.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "convert/Calculate.h"
#include "data/UnitData.h"
#include "window/ConvertForm.h"

namespace quorvan {

namespace {

const Text& Item(const Lines& list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) ThrowListIndexOutOfBounds(index);
    return list[static_cast<size_t>(index)];
}

// The trimmed entry of the list in use. A list without a selection falls
// back to its default entry, which it selects and remembers.
Text PrecisionEntry(ListBox* list, int defaultIndex, int& savedIndex) {
    int i = list->SelectedIndex();
    if (i < 0) {
        i = defaultIndex;
        list->SelectIndex(i);
        savedIndex = i;
    }
    return Trim(list->ItemBytes(i));
}

}  // namespace

void TConvertForm::lboDimensionsClick(QObject* Sender) {
    Trace("lboDimensionsClick");
    lboUnitsFrom->Clear();
    lboUnitsTo->Clear();
    for (Lines* list : {FromFactors.get(), FromOffsets.get(), FromPowers.get(), ToFactors.get(), ToOffsets.get(),
                        ToPowers.get()})
        list->clear();

    lblFrom->SetCaption(Text());
    lblTo->SetCaption(Text());
    if (!PendingInput.isEmpty()) {
        const QString pending = PendingInput;
        SetEditText(edtNumberFrom, pending);
        PendingInput.clear();
    } else {
        SetEditText(edtNumberFrom, QStringLiteral("1"));
    }
    SetEditText(edtNumberTo, QString());
    lblEquals->hide();
    btnSwapUnits->setEnabled(false);

    const int d = lboDimensions->SelectedIndex();
    const Text name = lboDimensions->ItemBytes(d);
    if (IsSeparatorName(name)) {
        mnuEditUnitsList->setText(QStringLiteral("&Units"));
        return;
    }
    // An "&" in the name is text, not an access key.
    mnuEditUnitsList->setText(QStringLiteral("&Units: ") + ShownLine(name).replace(QLatin1Char('&'), QStringLiteral("&&")));

    const UnitTable table = LoadUnitFile(Paths(), name, Item(*DimensionFiles, d), Seps);
    for (const Unit& unit : table.units) {
        lboUnitsFrom->AddItem(unit.name);
        lboUnitsTo->AddItem(unit.name);
        FromFactors->push_back(unit.factor);
        FromOffsets->push_back(unit.offset);
        FromPowers->push_back(unit.power);
        ToFactors->push_back(unit.factor);
        ToOffsets->push_back(unit.offset);
        ToPowers->push_back(unit.power);
    }

    lboUnitsFrom->SetMaxHeight(ListMaxHeight(lboUnitsFrom));
    lboUnitsTo->SetMaxHeight(lboUnitsFrom->MaxHeight());
    FormResize(this);

    edtNumberFrom->setEnabled(true);
    edtNumberTo->setEnabled(true);
    lboUnitsFrom->setEnabled(true);
    lboUnitsTo->setEnabled(true);

    if (table.defaultFrom >= 0) {
        lboUnitsFrom->SelectIndex(table.defaultFrom);
        lboUnitsFromClick(Sender);
    }
    if (table.defaultTo >= 0) {
        lboUnitsTo->SelectIndex(table.defaultTo);
        lboUnitsToClick(Sender);
    }
}

void TConvertForm::lboUnitsFromClick(QObject*) {
    Trace("lboUnitsFromClick");
    const int f = lboUnitsFrom->SelectedIndex();
    const Text name = f < 0 ? Text() : lboUnitsFrom->ItemBytes(f);
    if (!IsRealUnitName(name)) {
        lblFrom->SetCaption(Text());
        if (!Trim(QStringToSystemText(edtNumberTo->text())).empty()) SetEditText(edtNumberTo, QString());
        return;
    }
    lblFrom->SetCaption(name);
    lblEquals->show();
    const int t = lboUnitsTo->SelectedIndex();
    btnSwapUnits->setEnabled(t >= 0 && t != f);
    if (edtNumberFrom->text().isEmpty()) SetEditText(edtNumberFrom, QStringLiteral("1"));
    Calculate();
    if (t >= 0) FocusInput();
}

void TConvertForm::lboUnitsToClick(QObject*) {
    Trace("lboUnitsToClick");
    const int f = lboUnitsFrom->SelectedIndex();
    const int t = lboUnitsTo->SelectedIndex();
    const Text name = t < 0 ? Text() : lboUnitsTo->ItemBytes(t);
    if (!IsRealUnitName(name)) {
        lblTo->SetCaption(Text());
        if (!Trim(QStringToSystemText(edtNumberTo->text())).empty()) SetEditText(edtNumberTo, QString());
        return;
    }
    lblTo->SetCaption(name);
    btnSwapUnits->setEnabled(f >= 0 && f != t);
    Calculate();
    if (f >= 0) FocusInput();
}

void TConvertForm::edtNumberFromChange(QObject*) {
    Trace("edtNumberFromChange");
    if (AutoCalc) {
        Calculate();
    } else {
        ShowInputValidity(true);
        if (!edtNumberTo->text().isEmpty()) SetEditText(edtNumberTo, QString());
    }
    UpdateSwapResult();
}

void TConvertForm::edtNumberToChange(QObject*) {
    Trace("edtNumberToChange");
    SetCopyEnabled(!edtNumberTo->text().isEmpty());
    UpdateAccessibleDescriptions();
}

void TConvertForm::lboDecDigitsClick(QObject*) {
    Trace("lboDecDigitsClick");
    Calculate();
    FocusInput();
}

void TConvertForm::lboTotDigitsClick(QObject*) {
    Trace("lboTotDigitsClick");
    const int t = lboUnitsTo->SelectedIndex();
    if (t >= 0 && lboUnitsTo->ItemBytes(t).empty()) return;
    Calculate();
    FocusInput();
}

void TConvertForm::btnSwapUnitsClick(QObject* Sender) {
    Trace("btnSwapUnitsClick");
    const int f = lboUnitsFrom->SelectedIndex();
    const int t = lboUnitsTo->SelectedIndex();
    lboUnitsFrom->SelectIndex(t);
    lboUnitsTo->SelectIndex(f);
    lboUnitsFromClick(Sender);
    lboUnitsToClick(Sender);
}

void TConvertForm::btnSwapResultClick(QObject*) {
    Trace("btnSwapResultClick");
    SetEditText(edtNumberFrom, edtNumberTo->text());
    Calculate();
    FocusInput();
}

void TConvertForm::btnConvertClick(QObject*) {
    Trace("btnConvertClick");
    if (AutoCalc) return;
    Calculate();
    FocusInput();
}

void TConvertForm::radAutoClick(QObject*) {
    Trace("radAutoClick");
    ShowDecimalsList(false);
    ShowDigitsList(false);
    Calculate();
    FocusInput();
}

void TConvertForm::radExponentClick(QObject*) {
    Trace("radExponentClick");
    ShowDecimalsList(false);
    ShowDigitsList(true);
    Calculate();
    FocusInput();
}

void TConvertForm::radFixedClick(QObject*) {
    Trace("radFixedClick");
    ShowDigitsList(false);
    ShowDecimalsList(true);
    Calculate();
    FocusInput();
}

// Calculate tells Fixed from Grouped by the checked button.
void TConvertForm::radNumberClick(QObject* Sender) {
    Trace("radNumberClick");
    radFixedClick(Sender);
}

void TConvertForm::mnuAutoCalcClick(QObject*) {
    Trace("mnuAutoCalcClick");
    mnuAutoCalc->setChecked(!mnuAutoCalc->isChecked());
    AutoCalc = mnuAutoCalc->isChecked();
}

void TConvertForm::mnuAutoFocusClick(QObject*) {
    Trace("mnuAutoFocusClick");
    mnuAutoFocus->setChecked(!mnuAutoFocus->isChecked());
    AutoFocus = mnuAutoFocus->isChecked();
}

namespace {

// Shows a digit list with its remembered entry, or remembers the entry and
// hides the list, so a choice survives a visit to another format.
void ShowList(ListBox* list, Label* caption, int& savedIndex, bool show) {
    if (show) {
        if (list->isEnabled()) return;
        list->SelectIndex(savedIndex);
    } else {
        if (!list->isEnabled()) return;
        savedIndex = list->SelectedIndex();
        list->SelectIndex(-1);
    }
    list->setEnabled(show);
    list->setVisible(show);
    caption->setEnabled(show);
    caption->setVisible(show);
}

}  // namespace

void TConvertForm::ShowDecimalsList(bool show) { ShowList(lboDecDigits, lblDecDigits, SavedDecimalsIndex, show); }

void TConvertForm::ShowDigitsList(bool show) { ShowList(lboTotDigits, lblTotDigits, SavedDigitsIndex, show); }

void TConvertForm::FocusInput() {
    if (!AutoFocus) return;
    // A box that cannot take the focus (disabled or hidden) is no error worth
    // a message: the focus simply stays where it is. Before the window is
    // first shown, the box becomes the one that gets the focus on showing.
    if (!edtNumberFrom->isEnabled() || !edtNumberFrom->isVisibleTo(this)) return;
    edtNumberFrom->setFocus(Qt::OtherFocusReason);
    if (FontColor(edtNumberFrom) == kRed) {
        // Nothing selected, the caret at the start of the former selection.
        const int start = edtNumberFrom->hasSelectedText() ? edtNumberFrom->selectionStart()
                                                           : edtNumberFrom->cursorPosition();
        edtNumberFrom->setCursorPosition(start);
    } else {
        edtNumberFrom->selectAll();
    }
}

// The steps themselves are RunCalculation's; the window reads its choices,
// then shows each step on its widgets as the step ends.
void TConvertForm::Calculate() {
    // A screen reader hears the outcome once, when it is complete, also when
    // an error ends the calculation early.
    struct DescribeAtEnd {
        TConvertForm* form;
        explicit DescribeAtEnd(TConvertForm* f) : form(f) { ++form->calculationDepth_; }
        ~DescribeAtEnd() {
            if (--form->calculationDepth_ == 0) form->UpdateAccessibleDescriptions();
        }
    } describeAtEnd(this);
    grpNumberFrom->SetCaptionColor(NormalCaptionColor);
    grpNumberTo->SetCaptionColor(NormalCaptionColor);

    CalculationRequest request;
    request.mode = CheckedFormat().value_or(FormatMode::Auto);
    if (request.mode == FormatMode::Fixed || request.mode == FormatMode::Grouped)
        request.precisionEntry = PrecisionEntry(lboDecDigits, DefaultDecimalsIndex, SavedDecimalsIndex);
    else if (request.mode == FormatMode::Scientific)
        request.precisionEntry = PrecisionEntry(lboTotDigits, DefaultDigitsIndex, SavedDigitsIndex);
    request.input = QStringToSystemText(edtNumberFrom->text());
    request.from.name = lboUnitsFrom->SelectedBytes();
    request.to.name = lboUnitsTo->SelectedBytes();
    const int maxLength = MaxLength(edtNumberTo);
    request.resultMaxLength = maxLength < 0 ? kResultMaxLength : static_cast<size_t>(maxLength);

    CalculationHooks hooks;
    hooks.showSetting = [this](const ModeSetting& setting) {
        ResultNote = setting.resultNote;
        grpNumberTo->setTitle(SystemTextToQString(setting.resultCaption));
    };
    hooks.showInputValidity = [this](bool ok) { ShowInputValidity(ok); };
    // Looked up in the work lists only once the input's status is shown, so a
    // list out of step with its unit list raises after that.
    hooks.fetchUnit = [this](UnitSide side) {
        if (side == UnitSide::From) {
            const int f = lboUnitsFrom->SelectedIndex();
            return Unit{Text(), Item(*FromFactors, f), Item(*FromOffsets, f), Item(*FromPowers, f)};
        }
        const int t = lboUnitsTo->SelectedIndex();
        return Unit{Text(), Item(*ToFactors, t), Item(*ToOffsets, t), Item(*ToPowers, t)};
    };
    // Runs inside the guarded step: an error here, such as one raised by the
    // result box's change handler, marks the input as not converted.
    hooks.showResult = [this](const ResultDisplay& display) {
        ResultNote = display.resultNote;
        grpNumberTo->setTitle(SystemTextToQString(display.resultCaption));
        if (display.captionRed) grpNumberTo->SetCaptionColor(kRed);
        SetEditText(edtNumberTo, SystemTextToQString(display.text));
        UpdateSwapResult();
    };
    RunCalculation(request, Seps, hooks);
}

std::optional<FormatMode> TConvertForm::CheckedFormat() const {
    if (radFixed->isChecked()) return FormatMode::Fixed;
    if (radNumber->isChecked()) return FormatMode::Grouped;
    if (radExponent->isChecked()) return FormatMode::Scientific;
    if (radAuto->isChecked()) return FormatMode::Auto;
    return std::nullopt;
}

void TConvertForm::ShowInputValidity(bool valid) {
    const Text t = Trim(QStringToSystemText(edtNumberFrom->text()));
    if (valid || t.empty() || t == "-" || t == "+") {
        SetFontColor(edtNumberFrom, NormalInputColor);
        grpNumberFrom->setTitle(QStringLiteral(" Value to be converted "));
        grpNumberFrom->SetCaptionColor(NormalCaptionColor);
        if (!valid && !edtNumberTo->text().isEmpty()) SetEditText(edtNumberTo, QString());
    } else {
        SetFontColor(edtNumberFrom, kRed);
        grpNumberFrom->setTitle(QStringLiteral(" Value cannot be converted "));
        grpNumberFrom->SetCaptionColor(kRed);
        if (!edtNumberTo->text().isEmpty()) SetEditText(edtNumberTo, QString());
    }
    SetCopyEnabled(!edtNumberTo->text().isEmpty());
    UpdateAccessibleDescriptions();
}

void TConvertForm::UpdateSwapResult() {
    btnSwapResult->setEnabled(edtNumberTo->text() != edtNumberFrom->text() && grpNumberTo->CaptionColor() != kRed);
}

}  // namespace quorvan
