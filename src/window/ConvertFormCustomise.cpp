// The Customise and Help menus: the data files opened in the outside editor,
// the documentation in the outside viewer, the data folder in the file
// browser, the Units list lock's double-click, and the program information.
// Nothing here waits for an outside program; an edited file takes effect at
// the next Restart program.
#include <QAction>
#include <QStringList>

#include "Version.h"
#include "commands/Launch.h"
#include "data/DataFolder.h"
#include "data/UnitData.h"
#include "number/Error.h"
#include "window/ConvertForm.h"
#include "window/MessageBox.h"

namespace quorvan {

namespace {

// The launching layer writes its box text with Windows line breaks; the box
// shows it with the platform's own.
void ShowLaunchFailure(QWidget* parent, const std::optional<LaunchFailure>& failure) {
    if (!failure) return;
    const QStringList lines = SystemTextToQString(failure->text).split(QStringLiteral("\r\n"));
    ShowMessageBox(parent, MessageIcon::Error, SystemTextToQString(failure->title), JoinMessageLines(lines));
}

}  // namespace

void TConvertForm::mnuCustomiseClick(QObject*) {
    Trace("mnuCustomiseClick");
    // Asked each time the drop-down opens, so a folder moved away (or back)
    // shows without a restart.
    mnuExploreData->setEnabled(FolderExists(DataFolder));
}

void TConvertForm::mnuEditOptionsClick(QObject*) {
    Trace("mnuEditOptionsClick");
    ShowLaunchFailure(this, EditFile(FileEditor, DataPath + "Quorvan.txt"));
}

void TConvertForm::mnuEditDecimalslistClick(QObject*) {
    Trace("mnuEditDecimalslistClick");
    ShowLaunchFailure(this, EditFile(FileEditor, DataPath + "DecDigit.txt"));
}

void TConvertForm::mnuEditTotDigListClick(QObject*) {
    Trace("mnuEditTotDigListClick");
    ShowLaunchFailure(this, EditFile(FileEditor, DataPath + "TotDigit.txt"));
}

void TConvertForm::mnuEditDimListClick(QObject*) {
    Trace("mnuEditDimListClick");
    ShowLaunchFailure(this, EditFile(FileEditor, DataPath + "Dimens.txt"));
}

void TConvertForm::mnuEditUnitsListClick(QObject*) {
    Trace("mnuEditUnitsListClick");
    const int index = lboDimensions->SelectedIndex();
    const Text name = lboDimensions->SelectedBytes();
    if (!name.empty() && !IsSeparatorName(name)) {
        if (static_cast<size_t>(index) >= DimensionFiles->size()) ThrowListIndexOutOfBounds(index);
        ShowLaunchFailure(this, EditFile(FileEditor, UnitDataPath + (*DimensionFiles)[static_cast<size_t>(index)]));
        return;
    }
    // A separator entry has no unit file.
    ShowMessageBox(this, MessageIcon::Warning, QStringLiteral("Customise Units"),
                   name.empty() ? QStringLiteral("Please select a dimension first")
                                : QStringLiteral("Please select a valid dimension name first"));
}

void TConvertForm::lboDimensionsDblClick(QObject* Sender) {
    Trace("lboDimensionsDblClick");
    if (mnuUnlock->isChecked()) mnuEditUnitsListClick(Sender);
}

void TConvertForm::mnuExploreDataClick(QObject*) {
    Trace("mnuExploreDataClick");
    // A file browser that cannot be started is not reported: the menu entry
    // simply does nothing.
    (void)OpenDataFolder(DataFolder);
}

void TConvertForm::mnuHelpAboutClick(QObject*) {
    Trace("mnuHelpAboutClick");
    const QStringList lines = {
        QStringLiteral("Quorvan V") + QLatin1String(kVersion),
        QStringLiteral("Quorvan unit converter for engineers"),
        QStringLiteral("Copyright (C) 2026 the Quorvan developers"),
        QString(),
        QStringLiteral("https://quorvan.example/"),
    };
    ShowMessageBox(this, MessageIcon::Information, QStringLiteral("Program Information"), JoinMessageLines(lines));
}

void TConvertForm::mnuViewReadMeClick(QObject*) {
    Trace("mnuViewReadMeClick");
    ShowLaunchFailure(this, ViewFile(FileViewer, DataPath + kReadMeFile));
}

void TConvertForm::mnuViewUnitInfoClick(QObject*) {
    Trace("mnuViewUnitInfoClick");
    ShowLaunchFailure(this, ViewFile(FileViewer, DataPath + kUnitInfoFile));
}

}  // namespace quorvan
