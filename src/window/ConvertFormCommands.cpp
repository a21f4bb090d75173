// The commands of the Copy, Save, Customise and Help menus and the double
// click on the dimension list. The menus, their items and the routing of
// their events exist with the window; each command's behaviour is filled in
// here with its own feature.
#include "window/ConvertForm.h"

namespace quorvan {

// Builds the six Copy texts and the entry captions as the drop-down opens.
void TConvertForm::mnuCopyClick(QObject*) { Trace("mnuCopyClick"); }
void TConvertForm::mnuCopyRes1Click(QObject*) { Trace("mnuCopyRes1Click"); }
void TConvertForm::mnuCopyRes2Click(QObject*) { Trace("mnuCopyRes2Click"); }
void TConvertForm::mnuCopyRes3Click(QObject*) { Trace("mnuCopyRes3Click"); }
void TConvertForm::mnuCopyRes4Click(QObject*) { Trace("mnuCopyRes4Click"); }
void TConvertForm::mnuCopyRes5Click(QObject*) { Trace("mnuCopyRes5Click"); }
void TConvertForm::mnuCopyRes6Click(QObject*) { Trace("mnuCopyRes6Click"); }

void TConvertForm::mnuSaveDefaultsClick(QObject*) { Trace("mnuSaveDefaultsClick"); }

// Runs as the Customise drop-down opens.
void TConvertForm::mnuCustomiseClick(QObject*) { Trace("mnuCustomiseClick"); }
void TConvertForm::mnuEditOptionsClick(QObject*) { Trace("mnuEditOptionsClick"); }
void TConvertForm::mnuEditDecimalslistClick(QObject*) { Trace("mnuEditDecimalslistClick"); }
void TConvertForm::mnuEditTotDigListClick(QObject*) { Trace("mnuEditTotDigListClick"); }
void TConvertForm::mnuEditDimListClick(QObject*) { Trace("mnuEditDimListClick"); }
void TConvertForm::mnuEditUnitsListClick(QObject*) { Trace("mnuEditUnitsListClick"); }
void TConvertForm::mnuExploreDataClick(QObject*) { Trace("mnuExploreDataClick"); }

void TConvertForm::mnuHelpAboutClick(QObject*) { Trace("mnuHelpAboutClick"); }
void TConvertForm::mnuViewReadMeClick(QObject*) { Trace("mnuViewReadMeClick"); }
void TConvertForm::mnuViewUnitInfoClick(QObject*) { Trace("mnuViewUnitInfoClick"); }

void TConvertForm::lboDimensionsDblClick(QObject*) { Trace("lboDimensionsDblClick"); }

}  // namespace quorvan
