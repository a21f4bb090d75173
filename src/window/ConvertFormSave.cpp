// Save: the window's present choices become the defaults of the next load.
// The window itself keeps its state; the saved choices take effect at the next
// start or Restart program.
#include <QRadioButton>

#include "data/SaveDefaults.h"
#include "window/ConvertForm.h"

namespace quorvan {

namespace {

// The decimals and digits entries are the remembered ones, not the current
// selections: clicking around in a visible list is not yet a choice.
Text RememberedItem(const ListBox* list, int index) { return index < 0 ? Text() : list->ItemBytes(index); }

}  // namespace

void TConvertForm::mnuSaveDefaultsClick(QObject*) {
    Trace("mnuSaveDefaultsClick");
    SaveChoices choices;
    choices.autoCalc = AutoCalc;
    choices.autoFocus = AutoFocus;
    // With no button checked (a start-up that failed early), the file gets "S".
    choices.format = CheckedFormat().value_or(FormatMode::Scientific);
    choices.dimensionIndex = lboDimensions->SelectedIndex();
    choices.dimensionName = lboDimensions->SelectedBytes();
    if (choices.dimensionIndex >= 0 && static_cast<size_t>(choices.dimensionIndex) < DimensionFiles->size())
        choices.dimensionFile = (*DimensionFiles)[static_cast<size_t>(choices.dimensionIndex)];
    choices.decimalsEntry = RememberedItem(lboDecDigits, SavedDecimalsIndex);
    choices.digitsEntry = RememberedItem(lboTotDigits, SavedDigitsIndex);
    choices.fromUnit = lboUnitsFrom->SelectedBytes();
    choices.toUnit = lboUnitsTo->SelectedBytes();
    SaveDefaults(Paths(), choices);
}

}  // namespace quorvan
