// The attribute picker's opening operations, its placement and the answers of its buttons.
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/object_lookup.h"
#include "core/ui_scale.h"
#include "dialogs/dialog_base.h"
#include "dialogs/picker_glyphs.h"
#include "dialogs/set_color_form.h"
#include "render/point_drag.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

#include <functional>

namespace {

// Window colour that ShowPickerPanel restores for every panel but the speed indicator, replacing
// the transparent key colour SetPrmPanel installs.
constexpr TColor kPanelColor = 0xC0C0C0; // silver behind the panels

// Passes every Enter event of the application to a handler.
class EnterWatch final : public QObject {
public:
    // Hold creates one of these on first use and installs it on the whole application, and
    // ClearTarget removes it. Returning false leaves every event to its usual receiver.
    EnterWatch(QObject* Parent, std::function<void(QObject*)> Entered)
        : QObject(Parent), entered(std::move(Entered)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Enter) entered(watched);
        return false;
    }

private:
    std::function<void(QObject*)> entered;
};

} // namespace

// Registers a custom event type on the first call and returns that same value on every later call,
// so an owner can compare an incoming event's type with it.
QEvent::Type PickerAnswerEvent() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// Records where the next choice goes: Color for the colour panel, Byte for numbered panels, and
// the control itself as a button or a label (a cast is null when the control is not that type).
// The previous target is released first, so only one owner is watched at a time.
void TFmSetColor::Hold(QWidget& Control, TColor* Color, std::uint8_t* Byte) {
    ClearTarget();
    QWidget* owner = Control.window();
    target.Owner = owner;
    target.Control = &Control;
    target.Color = Color;
    target.Byte = Byte;
    target.Btn = qobject_cast<QAbstractButton*>(&Control);
    target.Text = qobject_cast<QLabel*>(&Control);
    // The field lives as long as the control's window: its end or its hiding drops the target.
    ownerGone = connect(owner, &QObject::destroyed, this, [this] {
        ClearTarget();
        HidePicker();
    });
    // Lets eventFilter see the owner window hide or close. It is skipped when the picker is itself
    // the owner's window.
    if (owner != this) owner->installEventFilter(this);
    FloatAbove(owner);
    // The watcher is made once and kept as the picker's child. Each Hold installs it again, and
    // ClearTarget removes it.
    if (!pointerWatch)
        pointerWatch = new EnterWatch(this, [this](QObject* watched) { PointerEntered(watched); });
    qApp->installEventFilter(pointerWatch);
}

// Makes the owner's native window the picker's transient parent. A null owner, or the picker
// itself, gives no parent.
void TFmSetColor::FloatAbove(QWidget* Owner) {
    QWindow* parent = Owner && Owner != this ? Owner->windowHandle() : nullptr;
    winId(); // the native window, whose parent the window manager is told when it is shown
    QWindow* self = windowHandle();
    // Nothing is done when no native window exists or the parent is already the requested one, so
    // repeated Holds on one window leave a visible picker shown.
    if (!self || self->transientParent() == parent) return;
    // The window manager reads the parent when the window is mapped: shown again, it takes it.
    if (isVisible()) QWidget::hide();
    self->setTransientParent(parent);
}

// Undoes what Hold set up: the owner's destroyed connection, the owner's filter and the
// application-wide pointer watch. It then empties every target field, and it may also run when
// nothing is held.
void TFmSetColor::ClearTarget() {
    disconnect(ownerGone);
    if (target.Owner && target.Owner != this) target.Owner->removeEventFilter(this);
    if (pointerWatch) qApp->removeEventFilter(pointerWatch);
    target = Target{};
}

void TFmSetColor::PointerEntered(QObject* watched) {
    // The pointer has left the picker and the control it was opened from once it enters any
    // other widget but a tool tip. (Where windows meet, the pointer's position is not yet
    // reliable.)
    const auto* w = qobject_cast<QWidget*>(watched);
    if (w && isVisible() && target.Control && w->window() != this && w != target.Control &&
        w->window()->windowType() != Qt::ToolTip)
        HidePicker();
}

// Sends the answer event synchronously, so the owner's handler has run before this returns. A null
// owner gets nothing.
void TFmSetColor::Answered(QWidget* Owner) {
    if (!Owner) return;
    QEvent answer(PickerAnswerEvent());
    QCoreApplication::sendEvent(Owner, &answer);
}

// True only while an owner window remains and at least one destination (colour, byte or label) was
// given.
bool TFmSetColor::HasTarget() const {
    return target.Owner && (target.Color || target.Byte || target.Text);
}

// Puts back the design size, since ShowPickerPanel resized the window to the last panel it showed.
void TFmSetColor::HidePicker() {
    ClearTarget();
    resize(DesignWidth, DesignHeight);
    hide();
}

// Places the picker 16 px left of the control and overlaps the control's bottom edge by one pixel.
// If it would cross the virtual desktop's right edge, it is pulled left. Example: a control at x
// 1900, a picker 200 wide and a right edge at 1920 give left 1884, and 1884 + 200 > 1920, so left
// becomes 1720. The left edge is not clamped.
void TFmSetColor::PlacePickerBelow(const QWidget& Control) {
    const QPoint corner = Control.mapToGlobal(QPoint(0, 0));
    const QScreen* screen = Control.screen() ? Control.screen() : QGuiApplication::primaryScreen();
    const QRect virtualScreen = screen ? screen->virtualGeometry() : QRect();
    int left = corner.x() - 16;
    const int right = virtualScreen.x() + virtualScreen.width();
    if (screen && left + width() > right) left = right - width();
    move(left, corner.y() + Control.height() - 1);
}

// Shows one panel filling the whole window. Ordinary panels first undo the speed indicator's look:
// silver palette, full opacity, no mask. The speed box is then hidden like any other panel.
void TFmSetColor::ShowPickerPanel(QWidget& Panel) {
    if (&Panel != panelprmspeed) {
        QPalette p = palette();
        p.setColor(QPalette::Window, ToQColor(kPanelColor));
        setPalette(p);
        SetFormOpacity(this, 1.0);
        clearMask();
    }
    for (QFrame* other : panels)
        if (other != &Panel) other->hide();
    if (&Panel != panelprmspeed) panelprmspeed->hide();
    Panel.move(0, 0);
    resize(Panel.size());
    Panel.show();
    show();
    // Without a window manager the window raised last is on top.
    raise();
}

// Shared path of every panel that answers with one byte. Choose later writes the clicked button's
// tag into Field.
void TFmSetColor::OpenByte(std::uint8_t& Field, QAbstractButton& Btn, const QString& PanelName) {
    Hold(Btn, nullptr, &Field);
    PlacePickerBelow(Btn);
    QFrame* panel = Panel(PanelName);
    panel->adjustSize();
    ShowPickerPanel(*panel);
}

// The pen colour is the one panel that writes a TColor rather than a byte. Choose maps the
// button's tag to that colour.
void TFmSetColor::GetPenColor(TColor& ColorNo1, QAbstractButton& ColorBtn1) {
    Hold(ColorBtn1, &ColorNo1, nullptr);
    PlacePickerBelow(ColorBtn1);
    QFrame* panel = Panel(QStringLiteral("PanelPcolor"));
    panel->adjustSize();
    ShowPickerPanel(*panel);
}

void TFmSetColor::GetFPenColor(std::uint8_t& ColorNo1, QAbstractButton& ColorBtn1) {
    OpenByte(ColorNo1, ColorBtn1, QStringLiteral("panelFPColor"));
}

void TFmSetColor::GetBGColor(std::uint8_t& ColorNo1, QAbstractButton& ColorBtn1) {
    OpenByte(ColorNo1, ColorBtn1, QStringLiteral("PanelBcolor"));
}

// The width panel's first button appears only for a locus, and the panel is widened for it (113
// against 87 scaled pixels).
void TFmSetColor::GetPenWidth(std::uint8_t& PenwidthNo, QAbstractButton& WidthBtn1, bool isLocus) {
    Hold(WidthBtn1, nullptr, &PenwidthNo);
    PlacePickerBelow(WidthBtn1);
    QFrame* panel = Panel(QStringLiteral("PanelWidth"));
    SbL.B[0]->setVisible(isLocus);
    panel->adjustSize();
    panel->resize(Scaled(isLocus ? 113 : 87), panel->height());
    ShowPickerPanel(*panel);
}

void TFmSetColor::GetAreaPtn(std::uint8_t& PtnNo1, QAbstractButton& PtnBtn1) {
    OpenByte(PtnNo1, PtnBtn1, QStringLiteral("PanelPtn"));
}

void TFmSetColor::GetAreaPtn2(std::uint8_t& PtnNo1, QAbstractButton& PtnBtn1) {
    OpenByte(PtnNo1, PtnBtn1, QStringLiteral("panelptn2"));
}

void TFmSetColor::GetFtype(std::uint8_t& PtnNo1, QAbstractButton& PtnBtn1) {
    OpenByte(PtnNo1, PtnBtn1, QStringLiteral("PanelFtype"));
}

void TFmSetColor::GetMemoPosition(std::uint8_t& MemoPosition, QAbstractButton& MemoBtn1) {
    OpenByte(MemoPosition, MemoBtn1, QStringLiteral("PanelMemo"));
}

void TFmSetColor::GetBorderStyle(std::uint8_t& BdrNo1, QAbstractButton& BdrBtn1) {
    OpenByte(BdrNo1, BdrBtn1, QStringLiteral("PanelCBorder"));
}

void TFmSetColor::GetPointStyle(std::uint8_t& PstyleNo1, QAbstractButton& Psbtn1) {
    OpenByte(PstyleNo1, Psbtn1, QStringLiteral("panelPstyle"));
}

void TFmSetColor::GetLineStyle(std::uint8_t& PstyleNo1, QAbstractButton& Psbtn1) {
    OpenByte(PstyleNo1, Psbtn1, QStringLiteral("PanelLStyle"));
}

// Letter panels hold neither a colour nor a byte. Choose writes the chosen text straight into the
// label.
void TFmSetColor::GetPrmLetter(QLabel& Stext1) {
    Hold(Stext1, nullptr, nullptr);
    PlacePickerBelow(Stext1);
    QFrame* panel = Panel(QStringLiteral("panelPrm"));
    panel->adjustSize();
    ShowPickerPanel(*panel);
}

// Enables letter buttons 1..21 only for slots that are empty or hold a point for which Dragable(3,
// i) holds. The letter must also not be the locus letter of a function other than id; -1 from
// CfnIndexOfLocusChar means no function uses it. Button 0 is always enabled.
void TFmSetColor::GetPntLetter(int id, QLabel& Stext1) {
    Hold(Stext1, nullptr, nullptr);
    PlacePickerBelow(Stext1);
    QFrame* panel = Panel(QStringLiteral("PanelPoint"));
    panel->adjustSize();
    ShowPickerPanel(*panel);
    for (int i = 1; i <= 21; ++i) {
        const std::uint8_t kind = PntFunctions[i].kind;
        const bool free = kind == pkEmpty || (kind == pkPoint && Dragable(3, i));
        const int user = CfnIndexOfLocusChar(QString(PointLetters[i]));
        sbLP.B[static_cast<std::size_t>(i)]->setEnabled(free && (user == -1 || user == id));
    }
    sbLP.B[0]->setEnabled(true);
}

// Handles a click on any panel button, and the button's parent tells which panel it is. After
// writing, the target is dropped, and only then is the owner sent the answer.
void TFmSetColor::Choose(QToolButton* Clicked) {
    const QWidget* panel = Clicked->parentWidget();
    if (Clicked->objectName() == QStringLiteral("sbcUsr")) {
        ChooseUserColor();
        return;
    }
    // HidePicker resets target, so the owner is kept in a guarded pointer for the answer. If the
    // owner is already gone, the picker just closes.
    const QPointer<QWidget> owner = target.Owner;
    if (!owner) {
        HidePicker();
        return;
    }
    // Numbered buttons carry their value in the tag property; a missing tag reads as 0.
    const int tag = Clicked->property("tag").toInt();
    if (panel == Panel(QStringLiteral("panelPrm"))) {
        if (target.Text) {
            target.Text->setText(Clicked->text());
            target.Text->setFont(Clicked->font());
        }
    } else if (panel == Panel(QStringLiteral("PanelPoint"))) {
        // Only the first character of the button's text is the point letter.
        if (target.Text) target.Text->setText(Clicked->text().left(1));
    } else {
        if (panel == Panel(QStringLiteral("PanelPcolor"))) {
            // Tag 0 means white; any other tag is passed to PenColorOf.
            if (target.Color) *target.Color = tag == 0 ? clWhite : PenColorOf(tag);
        } else if (target.Byte) {
            *target.Byte = static_cast<std::uint8_t>(tag);
        }
        // The owner's button mirrors the choice by copying the clicked button's picture and text.
        if (target.Btn) {
            SetGlyph(*target.Btn, GlyphOf(*Clicked));
            target.Btn->setText(Clicked->text());
        }
    }
    HidePicker();
    Answered(owner);
}

void TFmSetColor::ChooseUserColor() {
    // The colour dialog takes the activation, which hides the picker and drops the target:
    // keep a guarded copy and write only if the owner outlived the dialog.
    const Target t = target;
    HidePicker();
    if (!t.Owner || !t.Color) return;
    TColor colour = *t.Color;
    ChooseColor(colour, t.Owner);
    if (!t.Owner) return;
    *t.Color = colour;
    if (t.Btn) SetPenColor(colour, *t.Btn);
    Answered(t.Owner);
}

// When the held owner hides or closes, the picker closes too, and the owner still handles the
// event. A right press on a tool button seen here closes the picker and is consumed.
bool TFmSetColor::eventFilter(QObject* watched, QEvent* e) {
    if (watched == target.Owner && (e->type() == QEvent::Hide || e->type() == QEvent::Close)) {
        HidePicker();
        return false;
    }
    if (e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton &&
        qobject_cast<QToolButton*>(watched)) {
        HidePicker();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

// Losing activation to any other window closes the picker, so a click elsewhere dismisses it.
void TFmSetColor::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow()) HidePicker();
    QWidget::changeEvent(e);
}
