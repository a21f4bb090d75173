// The commands of the Copy, Save, Customise and Help menus and the double
// click on the dimension list. The menus, their items and the routing of
// their events exist with the window; each command's behaviour is filled in
// here with its own feature.
#include "window/ConvertForm.h"

namespace quorvan {

// Builds the six Copy texts and the entry captions as the drop-down opens.
void TConvertForm::mnuCopyClick(QObject*) {}
void TConvertForm::mnuCopyRes1Click(QObject*) {}
void TConvertForm::mnuCopyRes2Click(QObject*) {}
void TConvertForm::mnuCopyRes3Click(QObject*) {}
void TConvertForm::mnuCopyRes4Click(QObject*) {}
void TConvertForm::mnuCopyRes5Click(QObject*) {}
void TConvertForm::mnuCopyRes6Click(QObject*) {}

void TConvertForm::mnuSaveDefaultsClick(QObject*) {}

// Runs as the Customise drop-down opens.
void TConvertForm::mnuCustomiseClick(QObject*) {}
void TConvertForm::mnuEditOptionsClick(QObject*) {}
void TConvertForm::mnuEditDecimalslistClick(QObject*) {}
void TConvertForm::mnuEditTotDigListClick(QObject*) {}
void TConvertForm::mnuEditDimListClick(QObject*) {}
void TConvertForm::mnuEditUnitsListClick(QObject*) {}
void TConvertForm::mnuExploreDataClick(QObject*) {}

void TConvertForm::mnuHelpAboutClick(QObject*) {}
void TConvertForm::mnuViewReadMeClick(QObject*) {}
void TConvertForm::mnuViewUnitInfoClick(QObject*) {}

void TConvertForm::lboDimensionsDblClick(QObject*) {}

}  // namespace quorvan
