#include "window/Controls.h"

#include <QApplication>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QPainter>

#include <algorithm>

#include "number/Error.h"

namespace quorvan {

QString ShownLine(std::string_view bytes) {
    // Laying out a name of megabytes would freeze the window for seconds.
    constexpr size_t kShownBytesMax = 4096;
    return SystemTextToQString(bytes.substr(0, kShownBytesMax));
}

namespace {

// Every row of a list box is exactly the row height, like the fixed rows of a
// classic list box; the layout rules count in these rows.
class FixedRowDelegate : public QStyledItemDelegate {
public:
    FixedRowDelegate(const ListBox* list) : QStyledItemDelegate(const_cast<ListBox*>(list)), list_(list) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(list_->RowHeight());
        return size;
    }

private:
    const ListBox* list_;
};

}  // namespace

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kBorder / 2);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setItemDelegate(new FixedRowDelegate(this));
}

void ListBox::AddItem(const Text& bytes) {
    auto* item = new QListWidgetItem(ShownLine(bytes));
    item->setData(Qt::UserRole, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    QSignalBlocker quiet(this);
    addItem(item);
}

void ListBox::Clear() {
    QSignalBlocker quiet(this);
    clear();
}

Text ListBox::ItemBytes(int index) const {
    const QListWidgetItem* it = index >= 0 ? item(index) : nullptr;
    if (!it) ThrowListIndexOutOfBounds(index);
    return it->data(Qt::UserRole).toByteArray().toStdString();
}

Text ListBox::SelectedBytes() const {
    const int index = SelectedIndex();
    return index < 0 ? Text() : ItemBytes(index);
}

int ListBox::SelectedIndex() const {
    const QList<QListWidgetItem*> items = selectedItems();
    return items.isEmpty() ? -1 : row(items.front());
}

void ListBox::SelectIndex(int index) {
    QSignalBlocker quiet(this);
    if (index < 0 || index >= count()) {
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(index));
}

void ListBox::SetRowHeight(int height) {
    rowHeight_ = std::max(1, height);
    doItemsLayout();
}

void ListBox::SetMaxHeight(int height) {
    maxHeight_ = height;
    setMaximumHeight(height < 0 ? QWIDGETSIZE_MAX : height);
}

void ListBox::SetHeight(int height) {
    height = std::max(0, height);
    if (maxHeight_ >= 0) height = std::min(height, maxHeight_);
    if (height >= kBorder) height = (height - kBorder) / rowHeight_ * rowHeight_ + kBorder;
    resize(width(), height);
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex& index, const QEvent* event) const {
    if (!index.isValid()) return QItemSelectionModel::NoUpdate;
    const QItemSelectionModel::SelectionFlags flags = QListWidget::selectionCommand(index, event);
    if (flags == QItemSelectionModel::NoUpdate) return flags;
    return QItemSelectionModel::ClearAndSelect;
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    const int before = SelectedIndex();
    QListWidget::keyPressEvent(event);
    if (SelectedIndex() != before) emit userClick();
}

void ListBox::mousePressEvent(QMouseEvent* event) {
    selectedAtPress_ = SelectedIndex();
    pressed_ = event->button() == Qt::LeftButton;
    QListWidget::mousePressEvent(event);
}

void ListBox::mouseReleaseEvent(QMouseEvent* event) {
    const bool onItem = itemAt(event->position().toPoint()) != nullptr;
    QListWidget::mouseReleaseEvent(event);
    if (pressed_ && event->button() == Qt::LeftButton) {
        pressed_ = false;
        if (onItem || SelectedIndex() != selectedAtPress_) emit userClick();
    }
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first click of the pair has run the click already.
    QListWidget::mouseDoubleClickEvent(event);
    pressed_ = false;
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint())) emit userDoubleClick();
}

void GroupBox::SetCaptionColor(const QColor& color) {
    // Every calculation sets both captions' colours; repaint only on a change.
    if (color == captionColor_) return;
    captionColor_ = color;
    update();
}

QColor GroupBox::CaptionColor() const {
    return captionColor_.isValid() ? captionColor_ : palette().color(QPalette::WindowText);
}

// The classic group box: an etched frame whose top line runs through the
// middle of the caption, so the designed places of the controls inside fit.
void GroupBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int top = metrics.height() / 2;
    const QRect frame = rect().adjusted(0, top, -2, -2);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.translated(1, 1));

    const QString caption = title();
    if (caption.isEmpty()) return;
    const QRect captionRect(8, 0, metrics.horizontalAdvance(caption), metrics.height());
    painter.fillRect(captionRect, palette().color(QPalette::Button));
    painter.setPen(isEnabled() ? CaptionColor() : palette().color(QPalette::Disabled, QPalette::WindowText));
    painter.drawText(captionRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
}

FlatButton::FlatButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
}

void FlatButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (isDown()) {
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    } else if (underMouse() && isEnabled()) {
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    const QFontMetrics metrics(font());
    const QString caption = text();
    QString shown = caption;
    shown.remove(QLatin1Char('&'));
    const int needed = metrics.horizontalAdvance(shown) + 2;
    QRect area = rect();
    if (needed > area.width() && needed > 0) {
        const qreal squeeze = static_cast<qreal>(area.width()) / needed;
        painter.scale(squeeze, 1.0);
        area.setWidth(needed);
    }
    if (isDown()) area.translate(1, 1);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(area, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, caption);
}

Label::Label(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setContentsMargins(0, 0, 0, 0);
    setMargin(0);
}

void Label::SetCaption(const Text& bytes) {
    bytes_ = bytes;
    setText(ShownLine(bytes));
    AutoSize();
}

void Label::SetCaption(const QString& text) {
    bytes_ = QStringToSystemText(text);
    setText(text);
    AutoSize();
}

void Label::SetMaxWidth(int width) {
    maxWidth_ = width;
    AutoSize();
}

void Label::AutoSize() {
    const QFontMetrics metrics(font());
    int w = metrics.horizontalAdvance(text());
    if (maxWidth_ >= 0) w = std::min(w, maxWidth_);
    resize(std::max(0, w), metrics.height());
    // A label that may be cut tells its whole text: as its tooltip, and as
    // its name to a screen reader, which would otherwise read what Qt makes
    // of a label's text (the design's blanks included).
    if (maxWidth_ >= 0) {
        const QString whole = text().trimmed().isEmpty() ? QString() : text();
        if (toolTip() != whole) setToolTip(whole);
        if (accessibleName() != whole) setAccessibleName(whole);
    }
}

TypingLimit::TypingLimit(int maxLength, QLineEdit* edit)
    : QValidator(edit), maxLength_(maxLength), lengthBefore_(edit->text().size()) {
    // The box shows the new text while it asks us, so remember the old length.
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { lengthBefore_ = text.size(); });
}

QValidator::State TypingLimit::validate(QString& input, int& pos) const {
    if (programText_ || input.size() <= maxLength_) return Acceptable;
    if (!typing_) {
        if (Fits(lengthBefore_, input.size())) return Acceptable;
        // The box puts its text back; the beep is all the user learns of it.
        Beep();
        return Invalid;
    }
    // Like a Windows edit box, a typed insertion that does not fit is cut to
    // what fits: the excess is dropped from the end of what was just inserted,
    // which ends at the caret. A box already at its limit takes nothing more.
    const qsizetype excess = input.size() - maxLength_;
    if (lengthBefore_ >= maxLength_ || input.size() <= lengthBefore_ || pos < excess) return Invalid;
    input.remove(pos - excess, excess);
    pos -= static_cast<int>(excess);
    return Acceptable;
}

TypingLimit* InputBox::Limit() const { return qobject_cast<TypingLimit*>(const_cast<QValidator*>(validator())); }

namespace {

// Marks the edits of one typed key or one input method event as typing.
class Typing {
public:
    explicit Typing(TypingLimit* limit) : limit_(limit) {
        if (limit_) limit_->SetTyping(true);
    }
    ~Typing() {
        if (limit_) limit_->SetTyping(false);
    }
    Typing(const Typing&) = delete;
    Typing& operator=(const Typing&) = delete;

private:
    TypingLimit* limit_;
};

BeepFunction& BeepReplacement() {
    static BeepFunction function;
    return function;
}

}  // namespace

void InputBox::keyPressEvent(QKeyEvent* event) {
    // The paste key brings a whole text, which must fit as it is.
    Typing typing(event->matches(QKeySequence::Paste) ? nullptr : Limit());
    QLineEdit::keyPressEvent(event);
}

void InputBox::inputMethodEvent(QInputMethodEvent* event) {
    Typing typing(Limit());
    QLineEdit::inputMethodEvent(event);
}

void InputBox::dropEvent(QDropEvent* event) {
    // A drop goes in at the caret beside the selection, never over it.
    const TypingLimit* limit = Limit();
    const QString dropped = event->mimeData() ? event->mimeData()->text() : QString();
    if (limit && !isReadOnly() && !limit->Fits(text().size(), text().size() + dropped.size())) {
        event->ignore();
        Beep();
        return;
    }
    QLineEdit::dropEvent(event);
}

FocusMark::FocusMark(QWidget* control) : QFocusFrame(control), control_(control) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAcceptDrops(false);
    setFocusPolicy(Qt::NoFocus);
    control->installEventFilter(this);
    Follow();
}

void FocusMark::Attach(QWidget* control) { new FocusMark(control); }

// Covers the control and lies above its own parts (a list's viewport and
// scroll bar), shown exactly while the control has the focus.
void FocusMark::Follow() {
    setGeometry(control_->rect());
    if (control_->hasFocus()) {
        raise();
        show();
    } else {
        hide();
    }
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event) {
    if (watched == control_) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Resize:
        case QEvent::ChildAdded:
            Follow();
            break;
        default:
            break;
        }
    }
    return false;
}

void FocusMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor color = palette().color(QPalette::Active, QPalette::Highlight);
    const int w = width(), h = height();
    painter.fillRect(0, 0, w, 1, color);
    painter.fillRect(0, h - 1, w, 1, color);
    painter.fillRect(0, 0, 1, h, color);
    painter.fillRect(w - 1, 0, 1, h, color);
}

void Beep() {
    if (BeepReplacement()) {
        BeepReplacement()();
        return;
    }
    QApplication::beep();
}

BeepFunction SetBeepFunction(BeepFunction function) {
    BeepFunction before = std::move(BeepReplacement());
    BeepReplacement() = std::move(function);
    return before;
}

}  // namespace quorvan
