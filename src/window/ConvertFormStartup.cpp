// Start-up and reload: FormCreate, LoadConfiguration, the work lists, Restart
// program and the Units list lock. The order of the steps matters: controls
// changed here raise their change and click events on the spot, and a file
// that cannot be read ends the load where it stands, leaving a window that
// still works.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "data/Options.h"
#include "data/UnitData.h"
#include "data/UserDataFolder.h"
#include "system/SystemText.h"
#include "system/UserDataHome.h"
#include "window/ConvertForm.h"
#include "window/MessageBox.h"

namespace quorvan {

TConvertForm::TConvertForm(Setup setup, QWidget* parent) : QMainWindow(parent), setup_(std::move(setup)) {
    BuildDesign();
    ConnectEvents();
    // Start-up is an event of its own: an error in it is shown now, before
    // the window is, and the window keeps the state the start-up reached.
    try {
        FormCreate(this);
    } catch (const std::exception& e) {
        ShowErrorBox(nullptr, e.what());
    }
}

TConvertForm::~TConvertForm() { FormDestroy(this); }

void TConvertForm::ReadRegionalSettings() {
    if (setup_.separators) {
        Seps = *setup_.separators;
        return;
    }
    Seps = SystemSeparators();
}

void TConvertForm::FormCreate(QObject* Sender) {
    InstanceMutex = CreateInstanceMutex(kInstanceMutexName);

    // The folder beside the program, else the user's own copy of the shipped
    // one, made or upgraded here (or, with no home folder or none that takes
    // the copy, the shipped one as it is); with nothing to read, the load
    // below reports its options file missing.
    // Qt writes paths with '/' on every system; the data paths built from this
    // one are shown to the user and handed to Explorer, so they take the
    // system's own separator.
    const Text program = setup_.programFile
                             ? *setup_.programFile
                             : QStringToSystemText(QDir::toNativeSeparators(QCoreApplication::applicationFilePath()));
    DataFolderChoice folder;
    if (setup_.dataPaths)
        folder.paths = *setup_.dataPaths;
    else
        folder = ResolveDataFolder(program, UserDataHome());
    const DataPaths& paths = folder.paths;
    // Why the data is not where the user would look, said before the load,
    // which goes on with what there is to read.
    if (!folder.notice.empty()) ShowInformationBox(nullptr, folder.notice);
    DataFolder = paths.dataFolder;
    DataPath = paths.dataPath;
    UnitDataFolder = paths.unitDataFolder;
    UnitDataPath = paths.unitDataPath;
    DataFolderReadOnly = paths.readOnly;
    DataFolderLock = paths.lockFile;
    KeptFilesNotice = folder.keptNotice;
    ReadRegionalSettings();

    ApplyCreationGeometry();

    // Replacing the designed texts runs the change handlers while AutoCalc is
    // still off and both normal colours still black: the input and its
    // caption become black, the result box empties and Copy is disabled.
    SetEditText(edtNumberFrom, QString());
    SetMaxLength(edtNumberFrom, 25);
    SetEditText(edtNumberTo, QString());
    SetMaxLength(edtNumberTo, 25);

    PendingInput.clear();
    MoveTotDigits();
    CreateWorkLists(true);

    NormalInputColor = FontColor(edtNumberFrom);
    NormalCaptionColor = grpNumberTo->CaptionColor();

    EnableUnitsListEdit(false);
    LoadConfiguration(Sender);
}

void TConvertForm::FormDestroy(QObject*) { CreateWorkLists(false); }

void TConvertForm::CreateWorkLists(bool create) {
    std::unique_ptr<Lines>* lists[] = {&CopyTexts, &FromFactors, &FromOffsets, &FromPowers,
                                       &ToFactors, &ToOffsets,   &ToPowers,    &DimensionFiles};
    for (auto* list : lists) {
        if (create) {
            *list = std::make_unique<Lines>();
        } else {
            list->reset();
        }
    }
}

void TConvertForm::LoadConfiguration(QObject* Sender) {
    const Options defaults = DefaultOptions();
    UseOptions(defaults);

    PendingInput = edtNumberFrom->text();

    // The window reset.
    SetEditText(edtNumberFrom, QString());
    edtNumberFrom->setEnabled(false);
    SetFontColor(edtNumberFrom, NormalInputColor);
    SetEditText(edtNumberTo, QString());
    edtNumberTo->setEnabled(false);
    lblEquals->hide();
    lboDimensions->Clear();
    lboDimensions->setEnabled(false);
    lboUnitsFrom->Clear();
    lboUnitsFrom->setEnabled(false);
    lboUnitsFrom->SetMaxHeight(ListMaxHeight(lboUnitsFrom));
    lboUnitsTo->Clear();
    lboUnitsTo->setEnabled(false);
    lboUnitsTo->SetMaxHeight(lboUnitsFrom->MaxHeight());
    lboDecDigits->Clear();
    lboDecDigits->setEnabled(false);
    lboDecDigits->hide();
    lblDecDigits->setEnabled(false);
    lblDecDigits->hide();
    lboTotDigits->Clear();
    lboTotDigits->setEnabled(false);
    lboTotDigits->hide();
    lblTotDigits->setEnabled(false);
    lblTotDigits->hide();
    radFixed->setEnabled(false);
    radNumber->setEnabled(false);
    radExponent->setEnabled(false);
    CheckRadio(radAuto);
    lblFrom->SetCaption(Text());
    lblTo->SetCaption(Text());
    ResultNote.clear();
    grpNumberTo->SetCaptionColor(NormalCaptionColor);
    grpNumberTo->setTitle(QStringLiteral(" Result "));
    btnSwapUnits->setEnabled(false);
    mnuEditUnitsList->setText(QStringLiteral("&Units list"));
    SetCopyEnabled(false);

    // The options file.
    UseOptions(LoadOptionsFile(Paths(), defaults));
    mnuAutoCalc->setChecked(AutoCalc);
    mnuAutoFocus->setChecked(AutoFocus);

    // The dimension list; the list and DimensionFiles are cleared before the
    // file is read, so a missing file leaves them empty.
    lboDimensions->Clear();
    DimensionFiles->clear();
    const DimensionList dimensions = LoadDimensionList(Paths());
    for (size_t i = 0; i < dimensions.names.size(); ++i) {
        lboDimensions->AddItem(dimensions.names[i]);
        DimensionFiles->push_back(dimensions.files[i]);
    }
    if (lboDimensions->count() > 0) lboDimensions->setEnabled(true);
    const int defaultDimension = dimensions.defaultIndex;
    lboDimensions->SetMaxHeight(ListMaxHeight(lboDimensions));
    FormResize(this);

    // The decimals list, then the digits list.
    const bool haveDecimals = LoadDigitList(lboDecDigits, LoadDecimalsList, DefaultDecimalsIndex, SavedDecimalsIndex);
    if (haveDecimals) {
        radFixed->setEnabled(true);
        radNumber->setEnabled(true);
    }
    const bool haveDigits = LoadDigitList(lboTotDigits, LoadDigitsList, DefaultDigitsIndex, SavedDigitsIndex);
    if (haveDigits) radExponent->setEnabled(true);

    if (defaultDimension >= 0) {
        lboDimensions->SelectIndex(defaultDimension);
        lboDimensionsClick(Sender);
    }

    // The start format, where its list has entries; Auto otherwise.
    QRadioButton* start = radAuto;
    switch (static_cast<FormatMode>(StartFormat)) {
    case FormatMode::Scientific: start = haveDigits ? radExponent : radAuto; break;
    case FormatMode::Fixed: start = haveDecimals ? radFixed : radAuto; break;
    case FormatMode::Grouped: start = haveDecimals ? radNumber : radAuto; break;
    case FormatMode::Auto: break;
    }
    CheckRadio(start);
}

void TConvertForm::UseOptions(const Options& options) {
    AutoCalc = options.autoCalc;
    AutoFocus = options.autoFocus;
    StartFormat = static_cast<int>(options.startFormat);
    FileViewer = options.fileViewer;
    FileEditor = options.fileEditor;
}

bool TConvertForm::LoadDigitList(ListBox* list, DigitListLoader load, int& defaultIndex, int& savedIndex) {
    // Emptied before the file is read, so a missing file leaves the list empty.
    list->Clear();
    defaultIndex = savedIndex = -1;
    const DigitList entries = load(Paths(), Seps);
    for (const Text& item : entries.items) list->AddItem(item);
    defaultIndex = savedIndex = entries.defaultIndex;
    list->SetMaxHeight(ListMaxHeight(list));
    return list->count() > 0;
}

void TConvertForm::mnuRestartProgClick(QObject* Sender) {
    Trace("mnuRestartProgClick");
    LoadConfiguration(Sender);
}

void TConvertForm::EnableUnitsListEdit(bool enable) { mnuEditUnitsList->setEnabled(enable); }

void TConvertForm::mnuUnlockClick(QObject*) {
    Trace("mnuUnlockClick");
    mnuUnlock->setChecked(!mnuUnlock->isChecked());
    EnableUnitsListEdit(mnuUnlock->isChecked());
}

}  // namespace quorvan
