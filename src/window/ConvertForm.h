// TConvertForm, the program's one window. Its controls, the program's named
// globals and the eight work lists are public members under the names the rest
// of the program uses; the event handlers carry the behaviour.
//
// The member definitions are split by concern:
//   ConvertFormDesign.cpp   controls, menus, creation-time geometry, FormResize
//   ConvertFormStartup.cpp  FormCreate, LoadConfiguration, work lists, Restart
//   ConvertFormFlow.cpp     the selection and calculation handlers, Calculate
//   ConvertFormEvents.cpp   the event adapter between Qt and the handlers
//   ConvertFormCopy.cpp     the Copy menu
//   ConvertFormSave.cpp     Save
//   ConvertFormCustomise.cpp  the Customise and Help menus
//   ConvertFormAccessible.cpp what assistive technology reads and the swap keys
#pragma once

#include <QColor>
#include <QMainWindow>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "data/DataFolder.h"
#include "data/Options.h"
#include "text/Separators.h"
#include "text/Text.h"
#include "window/Controls.h"
#include "window/InstanceMutex.h"

class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;

namespace quorvan {

class TConvertForm : public QMainWindow {
    Q_OBJECT
public:
    // What start-up would otherwise take from the system. The program passes
    // nothing: the data folder is resolved from the program file's path and
    // the user's data home, and the separators come from the regional
    // settings. Tests pass a temporary folder, or a program file to resolve from.
    struct Setup {
        std::optional<DataPaths> dataPaths;
        std::optional<Separators> separators;  // also keeps a locale change from re-reading them
        std::optional<Text> programFile;  // resolved as the program's own path would be
    };

    // Builds the window from its design and runs FormCreate. An error during
    // FormCreate is shown at once (before the window is), and the window is
    // left in the state the start-up had reached.
    explicit TConvertForm(Setup setup = {}, QWidget* parent = nullptr);
    ~TConvertForm() override;

    // ---- Controls, in the window's own order ----
    QPushButton* btnSwapUnits = nullptr;
    QPushButton* btnSwapResult = nullptr;
    Label* lblEquals = nullptr;
    QPushButton* btnConvert = nullptr;
    GroupBox* grpFrom = nullptr;
    ListBox* lboUnitsFrom = nullptr;
    GroupBox* grpResultFormat = nullptr;
    Label* lblDecDigits = nullptr;
    Label* lblTotDigits = nullptr;
    ListBox* lboDecDigits = nullptr;
    ListBox* lboTotDigits = nullptr;
    QRadioButton* radExponent = nullptr;
    QRadioButton* radFixed = nullptr;
    QRadioButton* radNumber = nullptr;
    QRadioButton* radAuto = nullptr;
    GroupBox* grpDimensions = nullptr;
    ListBox* lboDimensions = nullptr;
    GroupBox* grpNumberFrom = nullptr;
    Label* lblFrom = nullptr;
    InputBox* edtNumberFrom = nullptr;
    GroupBox* grpTo = nullptr;
    ListBox* lboUnitsTo = nullptr;
    GroupBox* grpNumberTo = nullptr;
    Label* lblTo = nullptr;
    QLineEdit* edtNumberTo = nullptr;

    // ---- Menu bar ----
    QMenuBar* mnuMain = nullptr;
    QMenu* mnuAuto = nullptr;
    QAction* mnuAutoCalc = nullptr;
    QAction* mnuAutoFocus = nullptr;
    QMenu* mnuCopy = nullptr;
    QAction* mnuCopyRes1 = nullptr;
    QAction* mnuCopyRes2 = nullptr;
    QAction* mnuCopyRes3 = nullptr;
    QAction* mnuCopyRes4 = nullptr;
    QAction* mnuCopyRes5 = nullptr;
    QAction* mnuCopyRes6 = nullptr;
    QAction* mnuSaveDefaults = nullptr;
    QMenu* mnuCustomise = nullptr;
    QAction* mnuEditOptions = nullptr;
    QAction* N4 = nullptr;
    QAction* mnuEditDecimalslist = nullptr;
    QAction* mnuEditTotDigList = nullptr;
    QAction* N1 = nullptr;
    QAction* mnuEditDimList = nullptr;
    QAction* mnuEditUnitsList = nullptr;
    QAction* mnuUnlock = nullptr;
    QAction* N3 = nullptr;
    QAction* mnuExploreData = nullptr;
    QAction* mnuRestartProg = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpAbout = nullptr;
    QAction* N2 = nullptr;
    QAction* mnuViewReadMe = nullptr;
    QAction* mnuViewUnitInfo = nullptr;

    // The Copy menu's enabled state (the menu on the menu bar).
    void SetCopyEnabled(bool enabled);
    bool CopyEnabled() const;

    // ---- The program's globals ----
    bool AutoCalc = false;
    bool AutoFocus = false;
    Text FileViewer;
    Text FileEditor;
    int StartFormat = 0;  // a FormatMode's number: 0 Auto, 1 Scientific, 2 Fixed, 3 Grouped
    int DefaultDecimalsIndex = 0;
    int DefaultDigitsIndex = 0;
    int SavedDecimalsIndex = 0;
    int SavedDigitsIndex = 0;
    QColor NormalInputColor{0, 0, 0};
    QColor NormalCaptionColor{0, 0, 0};
    QString PendingInput;
    Text ResultNote;
    InstanceMutexHandle InstanceMutex = nullptr;
    Text DataFolder;
    Text DataPath;
    Text UnitDataFolder;
    Text UnitDataPath;
    bool DataFolderReadOnly = false;  // the shipped folder, used for want of a home folder
    Text DataFolderLock;              // the user's own folder: its writers' lock file
    Text KeptFilesNotice;             // what an upgrade at this start kept, said once the window is shown
    DataPaths Paths() const {
        return {DataFolder, DataPath, UnitDataFolder, UnitDataPath, DataFolderReadOnly, DataFolderLock};
    }
    // The regional separators; read at start-up and on every locale change.
    Separators Seps;

    // ---- Work lists (created by FormCreate, freed by FormDestroy) ----
    std::unique_ptr<Lines> CopyTexts;
    std::unique_ptr<Lines> FromFactors;
    std::unique_ptr<Lines> FromOffsets;
    std::unique_ptr<Lines> FromPowers;
    std::unique_ptr<Lines> ToFactors;
    std::unique_ptr<Lines> ToOffsets;
    std::unique_ptr<Lines> ToPowers;
    std::unique_ptr<Lines> DimensionFiles;

    // ---- Start-up and reload ----
    void FormCreate(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void LoadConfiguration(QObject* Sender);
    void CreateWorkLists(bool create);
    void mnuRestartProgClick(QObject* Sender);
    void EnableUnitsListEdit(bool enable);
    void mnuUnlockClick(QObject* Sender);
    void ReadRegionalSettings();

    // ---- Selection and calculation ----
    void lboDimensionsClick(QObject* Sender);
    void lboUnitsFromClick(QObject* Sender);
    void lboUnitsToClick(QObject* Sender);
    void edtNumberFromChange(QObject* Sender);
    void edtNumberToChange(QObject* Sender);
    void lboDecDigitsClick(QObject* Sender);
    void lboTotDigitsClick(QObject* Sender);
    void btnSwapUnitsClick(QObject* Sender);
    void btnSwapResultClick(QObject* Sender);
    void btnConvertClick(QObject* Sender);
    void radAutoClick(QObject* Sender);
    void radExponentClick(QObject* Sender);
    void radFixedClick(QObject* Sender);
    void radNumberClick(QObject* Sender);
    void mnuAutoCalcClick(QObject* Sender);
    void mnuAutoFocusClick(QObject* Sender);
    void FocusInput();
    void ShowDecimalsList(bool show);
    void ShowDigitsList(bool show);
    void Calculate();
    void ShowInputValidity(bool valid);
    void UpdateSwapResult();
    // Brings the descriptions that assistive technology reads from the two
    // edit boxes in line with what the window shows now; a screen reader is
    // told of each change.
    void UpdateAccessibleDescriptions();
    // The mode of the checked format button; nothing while none is checked.
    std::optional<FormatMode> CheckedFormat() const;

    // ---- Menu commands filled in with their own features ----
    void mnuCopyClick(QObject* Sender);
    void mnuCopyRes1Click(QObject* Sender);
    void mnuCopyRes2Click(QObject* Sender);
    void mnuCopyRes3Click(QObject* Sender);
    void mnuCopyRes4Click(QObject* Sender);
    void mnuCopyRes5Click(QObject* Sender);
    void mnuCopyRes6Click(QObject* Sender);
    void mnuSaveDefaultsClick(QObject* Sender);
    void mnuCustomiseClick(QObject* Sender);
    void mnuEditOptionsClick(QObject* Sender);
    void mnuEditDecimalslistClick(QObject* Sender);
    void mnuEditTotDigListClick(QObject* Sender);
    void mnuEditDimListClick(QObject* Sender);
    void mnuEditUnitsListClick(QObject* Sender);
    void mnuExploreDataClick(QObject* Sender);
    void mnuHelpAboutClick(QObject* Sender);
    void mnuViewReadMeClick(QObject* Sender);
    void mnuViewUnitInfoClick(QObject* Sender);
    void lboDimensionsDblClick(QObject* Sender);

    // ---- Layout ----
    void FormResize(QObject* Sender);
    // Maximum height of a list box refilled with its items: count x row height + 4.
    static int ListMaxHeight(const ListBox* list);
    // Refills a digit list from its file; whether it has entries.
    using DigitListLoader = DigitList (*)(const DataPaths&, const Separators&);
    bool LoadDigitList(ListBox* list, DigitListLoader load, int& defaultIndex, int& savedIndex);
    // The window font's text height and the design's (13 pixels at 96 dpi).
    int TextHeight() const { return textHeight_; }
    static constexpr int kDesignedTextHeight = 13;
    // A design value scaled by TextHeight() / 13, rounded.
    int Scaled(int designValue) const;
    // The outer height H of the resize rules: our window height without the
    // menu bar plus the frame, title bar and menu bar of the designed window,
    // so the designed size gives the designed group height of 102.
    int OuterHeight() const;
    static constexpr int kDesignedClientWidth = 614;
    static constexpr int kDesignedClientHeight = 175;
    static constexpr int kNonClientHeight = 35;  // designed outer height 210 less the client height 175
    static constexpr int kNonClientWidth = 7;    // designed outer width 621 less the client width 614

    // ---- Event adapter: the code's own changes run handlers directly ----
    // Code that changes the input or result text or checks a format button
    // goes through SetEditText and CheckRadio, never QLineEdit::setText or
    // QAbstractButton::setChecked, so the handlers run as the event rules say.
    // List selections from code use ListBox::SelectIndex (runs nothing).
    // Sets an edit box's text; a different text runs its change handler at once.
    void SetEditText(QLineEdit* edit, const QString& text);
    // Checks a radio button; when it was unchecked, its click handler runs at once.
    void CheckRadio(QRadioButton* button);
    // Runs a handler for an event that entered from Qt: an error ends the whole
    // event and is shown once in the error box; nested entries pass it outward.
    void RunUserEvent(const std::function<void()>& handler);
    // The font colour of an edit box (its text colour).
    static QColor FontColor(const QLineEdit* edit);
    static void SetFontColor(QLineEdit* edit, const QColor& color);
    // The maximum length of an edit box (limits the user's edits only); -1 when none.
    static int MaxLength(const QLineEdit* edit);
    void SetMaxLength(QLineEdit* edit, int length);

    static const QColor kRed;

    // Called with a handler's name as each event handler starts; for tests
    // that count how often the event rules run a handler.
    std::function<void(std::string_view)> HandlerTrace;
    // Called with the control of each description-changed event the window
    // sends to assistive technology. Qt hands such events to an update handler
    // only while a screen reader is attached, never on the offscreen platform,
    // so tests count them here.
    std::function<void(QObject*)> DescriptionTrace;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Trace(std::string_view handler) const {
        if (HandlerTrace) HandlerTrace(handler);
    }
    void BuildDesign();
    void BuildMenus();
    void BuildAccessibility();
    void SetAccessibleDescription(QWidget* control, const QString& description);
    void ConnectEvents();
    void ApplyCreationGeometry();
    void MoveTotDigits();
    void Place(QWidget* control, int left, int top, int width, int height);
    void RunCopyShortcut(int entry);
    // Copies the options into their five globals (AutoCalc, AutoFocus,
    // StartFormat, FileViewer, FileEditor) and nothing else: LoadConfiguration
    // sets the Auto menu's check marks and checks the start format's button.
    void UseOptions(const Options& options);
    void UpdateRadioTabStops();

    Setup setup_;
    int calculationDepth_ = 0;  // while above 0, Calculate describes its outcome as it ends
    int textHeight_ = kDesignedTextHeight;
    int menuBarHeight_ = 0;
    std::array<QAction*, 6> copyItems_{};
};

}  // namespace quorvan
