// The window's design: every control with its place, size, caption and tab
// order, the menu bar, the geometry applied once at creation, and FormResize.
// Places are the design's pixels at 96 dpi, scaled by the window font's text
// height against the designed 13 pixels. Where Qt scales by the device pixel
// ratio, the font keeps its 13-pixel height in device-independent pixels and
// the scale stays 1, so nothing is scaled twice.
#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

#include "window/ConvertForm.h"
#include "window/MessageBox.h"

namespace quorvan {

const QColor TConvertForm::kRed{255, 0, 0};

namespace {

// The design's font: 11 pixels at 96 dpi, the platform's sans font.
QFont DesignFont() {
#ifdef _WIN32
    QFont font(QStringLiteral("MS Sans Serif"));
#else
    QFont font(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
#endif
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(11.0 * 72.0 / 96.0);
    // Today's sans fonts run wider than the design's; a semi-condensed face
    // (where the family has one) keeps captions inside their designed widths.
    font.setStretch(QFont::SemiCondensed);
    return font;
}

template <typename T>
T* Named(T* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

}  // namespace

int TConvertForm::Scaled(int designValue) const {
    // Rounded like the platform's own scaling of a design (MulDiv).
    const long long product = static_cast<long long>(designValue) * textHeight_;
    const long long half = kDesignedTextHeight / 2;
    return static_cast<int>(product >= 0 ? (product + half) / kDesignedTextHeight
                                         : -((-product + half) / kDesignedTextHeight));
}

void TConvertForm::Place(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(Scaled(left), Scaled(top), Scaled(width), Scaled(height));
}

int TConvertForm::ListMaxHeight(const ListBox* list) { return list->count() * list->RowHeight() + ListBox::kBorder; }

int TConvertForm::OuterHeight() const { return height() - menuBarHeight_ + kNonClientHeight; }

void TConvertForm::SetCopyEnabled(bool enabled) {
    mnuCopy->menuAction()->setEnabled(enabled);
    mnuCopy->setEnabled(enabled);
}

bool TConvertForm::CopyEnabled() const { return mnuCopy->menuAction()->isEnabled(); }

void TConvertForm::BuildDesign() {
    setObjectName(QStringLiteral("ConvertForm"));
    setWindowTitle(QString::fromLatin1(kApplicationTitle));

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ConvertFormClient"));
    client->setFont(DesignFont());
    client->setAutoFillBackground(true);
    client->setBackgroundRole(QPalette::Button);
    setCentralWidget(client);
    textHeight_ = QFontMetrics(client->font()).height();
    const int row = Scaled(13);

    QFont bold = client->font();
    bold.setBold(true);

    auto flatButton = [&](const char* name, const char* caption) {
        return Named(new FlatButton(QString::fromLatin1(caption), client), name);
    };
    auto label = [&](QWidget* parent, const char* name, const char* caption, bool isBold) {
        auto* l = Named(new Label(parent), name);
        if (isBold) l->setFont(bold);
        l->SetCaption(QString::fromLatin1(caption));
        return l;
    };
    auto group = [&](const char* name, const char* caption) {
        return Named(new GroupBox(QString::fromLatin1(caption), client), name);
    };
    auto list = [&](QWidget* parent, const char* name, int left, int top, int width, int height) {
        auto* l = Named(new ListBox(parent), name);
        l->SetRowHeight(row);
        l->setGeometry(Scaled(left), Scaled(top), Scaled(width), Scaled(height));
        l->SetHeight(Scaled(height));
        return l;
    };
    auto radio = [&](const char* name, const char* caption, int top) {
        auto* r = Named(new QRadioButton(QString::fromLatin1(caption), grpResultFormat), name);
        Place(r, 7, top, 65, 16);
        return r;
    };
    auto edit = [&](auto* e, const char* name) {
        Named(e, name);
        e->setFont(bold);
        e->setLayoutDirection(Qt::LeftToRight);
        e->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        e->setContextMenuPolicy(Qt::DefaultContextMenu);
        Place(e, 8, 17, 185, 21);
        return e;
    };

    btnSwapUnits = flatButton("btnSwapUnits", "< &Unit >");
    Place(btnSwapUnits, 286, 72, 38, 15);
    btnSwapResult = flatButton("btnSwapResult", "< &Res   ");
    Place(btnSwapResult, 286, 53, 38, 15);
    btnSwapResult->setEnabled(false);

    lblEquals = label(client, "lblEquals", "=>", true);
    lblEquals->move(Scaled(300), Scaled(23));

    // The default button that Enter runs. It lies under grpNumberFrom and is
    // never seen; the window runs it for Return and Enter from every control.
    btnConvert = Named(new QPushButton(QStringLiteral("Convert"), client), "btnConvert");
    btnConvert->setFocusPolicy(Qt::NoFocus);
    btnConvert->setDefault(true);
    Place(btnConvert, 280, 138, 49, 16);
    btnConvert->hide();

    grpFrom = group("grpFrom", " From ");
    Place(grpFrom, 153, 53, 129, 102);
    lboUnitsFrom = list(grpFrom, "lboUnitsFrom", 8, 18, 113, 56);

    grpResultFormat = group("grpResultFormat", " Format ");
    Place(grpResultFormat, 475, 53, 134, 102);
    lblDecDigits = label(grpResultFormat, "lblDecDigits", "Decimals", false);
    lblDecDigits->move(Scaled(82), Scaled(9));
    lblTotDigits = label(grpResultFormat, "lblTotDigits", "Digits", false);
    lblTotDigits->move(Scaled(83), Scaled(66));
    lboDecDigits = list(grpResultFormat, "lboDecDigits", 83, 24, 41, 30);
    lboTotDigits = list(grpResultFormat, "lboTotDigits", 83, 81, 41, 30);
    radExponent = radio("radExponent", "Sci&entific", 32);
    radFixed = radio("radFixed", "&Fixed", 48);
    radNumber = radio("radNumber", "&Grouped", 64);
    radAuto = radio("radAuto", "Aut&o", 16);

    grpDimensions = group("grpDimensions", " Dimension ");
    Place(grpDimensions, 4, 53, 113, 102);
    lboDimensions = list(grpDimensions, "lboDimensions", 8, 18, 97, 56);

    grpNumberFrom = group("grpNumberFrom", " Value to be converted ");
    Place(grpNumberFrom, 4, 3, 296, 47);
    lblFrom = label(grpNumberFrom, "lblFrom", "          ", true);
    lblFrom->move(Scaled(205), Scaled(20));
    edtNumberFrom = edit(new InputBox(QStringLiteral("edtNumberFrom"), grpNumberFrom), "edtNumberFrom");

    grpTo = group("grpTo", " To ");
    Place(grpTo, 328, 53, 129, 102);
    lboUnitsTo = list(grpTo, "lboUnitsTo", 8, 18, 113, 56);

    grpNumberTo = group("grpNumberTo", " Result ");
    Place(grpNumberTo, 313, 3, 296, 47);
    lblTo = label(grpNumberTo, "lblTo", "          ", true);
    lblTo->move(Scaled(205), Scaled(20));
    edtNumberTo = edit(new QLineEdit(QStringLiteral("1234567890123456789.12345"), grpNumberTo), "edtNumberTo");
    edtNumberTo->setReadOnly(true);
    edtNumberTo->setFocusPolicy(Qt::ClickFocus);  // no tab stop; the text can still be selected

    // Tab order: the window's groups in the designed order, each with its own
    // controls in their order.
    const QWidget* chain[] = {lboUnitsFrom, lboDecDigits, lboTotDigits, radExponent, radFixed, radNumber,
                              radAuto,      lboDimensions, edtNumberFrom, lboUnitsTo, edtNumberTo, btnConvert};
    for (size_t i = 0; i + 1 < std::size(chain); ++i)
        QWidget::setTabOrder(const_cast<QWidget*>(chain[i]), const_cast<QWidget*>(chain[i + 1]));

    // Every control that takes the focus shows it, the lists too.
    for (QWidget* control : std::initializer_list<QWidget*>{lboUnitsFrom, lboDecDigits, lboTotDigits, radExponent,
                                                            radFixed, radNumber, radAuto, lboDimensions,
                                                            edtNumberFrom, lboUnitsTo, edtNumberTo})
        FocusMark::Attach(control);

    BuildMenus();
    BuildAccessibility();

    resize(Scaled(kDesignedClientWidth), menuBarHeight_ + Scaled(kDesignedClientHeight));
}

void TConvertForm::BuildMenus() {
    mnuMain = Named(menuBar(), "mnuMain");
    auto item = [](QMenu* menu, const char* name, const char* caption) {
        return Named(menu->addAction(QString::fromLatin1(caption)), name);
    };
    auto separator = [](QMenu* menu, const char* name) { return Named(menu->addSeparator(), name); };

    mnuAuto = Named(mnuMain->addMenu(QStringLiteral("&Auto")), "mnuAuto");
    mnuAutoCalc = item(mnuAuto, "mnuAutoCalc", "Auto &Calc");
    mnuAutoFocus = item(mnuAuto, "mnuAutoFocus", "Auto &Focus");
    mnuAutoCalc->setCheckable(true);
    mnuAutoFocus->setCheckable(true);

    mnuCopy = Named(mnuMain->addMenu(QStringLiteral("&Copy")), "mnuCopy");
    const char* copyNames[] = {"mnuCopyRes1", "mnuCopyRes2", "mnuCopyRes3",
                               "mnuCopyRes4", "mnuCopyRes5", "mnuCopyRes6"};
    const Qt::Key keys[] = {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6};
    for (int i = 0; i < 6; ++i) {
        copyItems_[i] = item(mnuCopy, copyNames[i], ("Format" + std::to_string(i + 1)).c_str());
        copyItems_[i]->setShortcut(QKeySequence(Qt::CTRL | keys[i]));
        copyItems_[i]->setShortcutContext(Qt::WindowShortcut);
    }
    mnuCopyRes1 = copyItems_[0];
    mnuCopyRes2 = copyItems_[1];
    mnuCopyRes3 = copyItems_[2];
    mnuCopyRes4 = copyItems_[3];
    mnuCopyRes5 = copyItems_[4];
    mnuCopyRes6 = copyItems_[5];

    // A command on the menu bar itself, without a drop-down.
    mnuSaveDefaults = Named(mnuMain->addAction(QStringLiteral("&Save")), "mnuSaveDefaults");
    mnuSaveDefaults->setStatusTip(QStringLiteral("Save current settings as defaults"));
    mnuSaveDefaults->setToolTip(mnuSaveDefaults->statusTip());

    mnuCustomise = Named(mnuMain->addMenu(QStringLiteral("Custo&mise")), "mnuCustomise");
    mnuEditOptions = item(mnuCustomise, "mnuEditOptions", "&Startup options");
    N4 = separator(mnuCustomise, "N4");
    mnuEditDecimalslist = item(mnuCustomise, "mnuEditDecimalslist", "De&cimals list");
    mnuEditTotDigList = item(mnuCustomise, "mnuEditTotDigList", "Di&gits list");
    N1 = separator(mnuCustomise, "N1");
    mnuEditDimList = item(mnuCustomise, "mnuEditDimList", "Di&mensions list");
    mnuEditUnitsList = item(mnuCustomise, "mnuEditUnitsList", "&Units list");
    mnuUnlock = item(mnuCustomise, "mnuUnlock", "Unloc&k units list");
    mnuUnlock->setCheckable(true);
    N3 = separator(mnuCustomise, "N3");
    mnuExploreData = item(mnuCustomise, "mnuExploreData", "Open data folder");
    mnuRestartProg = item(mnuCustomise, "mnuRestartProg", "&Restart program");

    mnuHelp = Named(mnuMain->addMenu(QStringLiteral("&Help")), "mnuHelp");
    mnuHelpAbout = item(mnuHelp, "mnuHelpAbout", "&About");
    N2 = separator(mnuHelp, "N2");
    mnuViewReadMe = item(mnuHelp, "mnuViewReadMe", "&Read Me");
    mnuViewUnitInfo = item(mnuHelp, "mnuViewUnitInfo", "&Unit Info");

    menuBarHeight_ = mnuMain->isNativeMenuBar() ? 0 : mnuMain->sizeHint().height();
}

void TConvertForm::ApplyCreationGeometry() {
    // The outer width is the Format group's right edge plus 12; our window has
    // no frame of its own, so the client takes the outer width less the frame.
    const int outerWidth = grpResultFormat->x() + grpResultFormat->width() + 12;
    resize(outerWidth - kNonClientWidth, height());
    // Taken as they are, although edtNumberFrom lies inside grpNumberFrom.
    btnConvert->move(edtNumberFrom->pos());
}

void TConvertForm::MoveTotDigits() {
    lblTotDigits->move(lblTotDigits->x(), lblDecDigits->y());
    lboTotDigits->move(lboTotDigits->x(), lboDecDigits->y());
}

void TConvertForm::FormResize(QObject*) {
    if (!grpDimensions) return;
    // A very short window would give negative heights; they stop at zero.
    const int v = std::max(0, OuterHeight() - grpDimensions->y() - 55);
    const int w = std::max(0, v - 22);
    grpDimensions->resize(grpDimensions->width(), v);
    lboDimensions->SetHeight(w);
    grpFrom->resize(grpFrom->width(), v);
    lboUnitsFrom->SetHeight(w);
    grpTo->resize(grpTo->width(), v);
    lboUnitsTo->SetHeight(w);
    grpResultFormat->resize(grpResultFormat->width(), v);
    const int d = std::max(0, w - (lboDecDigits->y() - lboDimensions->y()));
    lboDecDigits->SetHeight(d);
    lboTotDigits->SetHeight(d);
    lblFrom->move(edtNumberFrom->x() + edtNumberFrom->width() + 3, lblFrom->y());
    lblTo->move(lblFrom->x(), lblTo->y());
    const int maxWidth = grpNumberFrom->width() - lblFrom->x() - 9;
    lblFrom->SetMaxWidth(maxWidth);
    lblTo->SetMaxWidth(maxWidth);
}

}  // namespace quorvan
