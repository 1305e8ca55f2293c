// The attribute picker: one panel of flat buttons per attribute kind (pen colours, widths,
// patterns, styles, figure types, sticker styles and colours, parameter and point letters).
// The Set operations show a stored value on a caller's button; a value without a button shows
// the neutral glyph. The Get operations open the kind's panel under the caller's control and
// return at once: a later click writes the value into the caller's field and copies the glyph
// onto the caller's button, and the caller's window receives PickerAnswerEvent. The field is
// dropped, and the picker hidden, as soon as the control's window hides or is destroyed, so a
// late click writes nothing; the picker also hides when the pointer leaves both it and the
// control it was opened from.
#pragma once

#include "platform/bitmap.h"

#include <QEvent>
#include <QWidget>

#include <QPointer>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

class QAbstractButton;
class QFrame;
class QLabel;
class QToolButton;

// The event the picker sends to the caller's window once it has written an answer.
QEvent::Type PickerAnswerEvent();

class TFmSetColor : public QWidget {
public:
    explicit TFmSetColor(QWidget* Keypad = nullptr);
    ~TFmSetColor() override;
    TFmSetColor(const TFmSetColor&) = delete;
    TFmSetColor& operator=(const TFmSetColor&) = delete;

    void SetPenColor(TColor ColorNo, QAbstractButton& ColorBtn) const;
    void SetFPenColor(int ColorNo, QAbstractButton& ColorBtn) const;
    void SetBGColor(int ColorNo, QAbstractButton& ColorBtn) const;
    void SetPenWidth(int PenwidthNo, QAbstractButton& WidthBtn) const;
    void SetAreaPtn(int PtnNo, QAbstractButton& PtnBtn) const;
    void SetAreaPtn2(int PtnNo, QAbstractButton& PtnBtn) const;
    void SetFtype(int PtnNo, QAbstractButton& PtnBtn) const;
    void SetMemoPosition(int MemoPosition, QAbstractButton& MemoBtn) const;
    void SetBorderStyle(int BdrNo, QAbstractButton& BdrBtn) const;
    void SetPOintStyle(int PsNo, QAbstractButton& PsBtn) const;
    void SetLineStyle(int PsNo, QAbstractButton& PsBtn) const;

    void GetPenColor(TColor& ColorNo1, QAbstractButton& ColorBtn1);
    void GetFPenColor(std::uint8_t& ColorNo1, QAbstractButton& ColorBtn1);
    void GetBGColor(std::uint8_t& ColorNo1, QAbstractButton& ColorBtn1);
    // Width 0 ("not drawn") is offered only when isLocus is set.
    void GetPenWidth(std::uint8_t& PenwidthNo, QAbstractButton& WidthBtn1, bool isLocus);
    void GetAreaPtn(std::uint8_t& PtnNo1, QAbstractButton& PtnBtn1);
    void GetAreaPtn2(std::uint8_t& PtnNo1, QAbstractButton& PtnBtn1);
    void GetFtype(std::uint8_t& PtnNo1, QAbstractButton& PtnBtn1);
    void GetMemoPosition(std::uint8_t& MemoPosition, QAbstractButton& MemoBtn1);
    void GetBorderStyle(std::uint8_t& BdrNo1, QAbstractButton& BdrBtn1);
    void GetPointStyle(std::uint8_t& PstyleNo1, QAbstractButton& Psbtn1);
    void GetLineStyle(std::uint8_t& PstyleNo1, QAbstractButton& Psbtn1);
    // A chosen parameter letter becomes Stext1's text and font (θ arrives as "θ").
    void GetPrmLetter(QLabel& Stext1);
    // Offers the points that may become relation id's locus point: empty slots and points
    // draggable in x and y whose letter no other relation uses; "X(x,y)" always, O never.
    // A chosen letter becomes Stext1's text.
    void GetPntLetter(int id, QLabel& Stext1);

    // Places the form under Control: 16 pixels left of it, its top on the control's last row,
    // kept left of the virtual screen's right edge.
    void PlacePickerBelow(const QWidget& Control);
    // Shows Panel alone at the form's origin, the form sized to it.
    void ShowPickerPanel(QWidget& Panel);

    // The translucent parameter-speed indicator, centred directly above a parameter row's button
    // panel and painted at once (the caller holds a busy wait that processes no events).
    void SetPrmPanel(const QWidget& PrmPanel);
    QWidget* SpeedIndicator() const { return panelprmspeed; }

    // Back to the design size, hidden; an open panel's target is dropped.
    void HidePicker();
    // Forgets the target without hiding.
    void ClearTarget();
    // Whether a click would write somewhere now.
    bool HasTarget() const;

    // The panels by name ("PanelPcolor", "PanelWidth", ...) and a panel's button by its name
    // ("sbc4", "SBAL6", ...), for the opening operations and for tests.
    QFrame* Panel(const QString& Name) const;
    QToolButton* Button(const QString& Name) const;
    const std::vector<QFrame*>& Panels() const { return panels; }
    // The colour a pen-colour button stands for.
    TColor PenColorOf(int Index) const { return penColors[static_cast<std::size_t>(Index)]; }
    // The pattern pictures 0..8, black where set.
    const TBitmap& PatternPicture(int PtnNo) const;

    static constexpr int DesignWidth = 329;
    static constexpr int DesignHeight = 563;

protected:
    // Losing the activation (the user clicks elsewhere) hides the picker.
    void changeEvent(QEvent* e) override;
    // Right presses on panel buttons, and the target owner's hiding.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // A button array indexed from Low.
    struct Buttons {
        int Low = 0;
        std::vector<QToolButton*> B;
        QToolButton* At(int v) const {
            return v >= Low && v - Low < static_cast<int>(B.size())
                       ? B[static_cast<std::size_t>(v - Low)]
                       : nullptr;
        }
    };

    QFrame* AddPanel(const QString& Name);
    QToolButton* AddButton(QFrame* Panel, const QString& Name, int Tag, int Row, int Column,
                           const QImage& Glyph);
    void ShowGlyphOf(const Buttons& Array, int Value, QAbstractButton& Target) const;
    void BuildColorPanels();
    void BuildStylePanels();
    void BuildLetterPanels();
    void BuildSpeedIndicator();

    // Where an answer goes: one field and the control showing it, guarded by the control's window.
    struct Target {
        QPointer<QWidget> Owner;
        QPointer<QWidget> Control;
        QPointer<QAbstractButton> Btn;
        QPointer<QLabel> Text;
        TColor* Color = nullptr;
        std::uint8_t* Byte = nullptr;
    };
    void Hold(QWidget& Control, TColor* Color, std::uint8_t* Byte);
    void OpenByte(std::uint8_t& Field, QAbstractButton& Btn, const QString& PanelName);
    void Choose(QToolButton* Clicked);
    void ChooseUserColor();
    // The picker floats above Owner's window (none: above no window in particular): a window
    // manager keeps a window above the one it is transient for, whatever that window raises or
    // activates later, so an opened panel is never hidden behind the dialog that opened it.
    void FloatAbove(QWidget* Owner);
    // Tells the caller's window that its field holds a new answer.
    static void Answered(QWidget* Owner);
    // The pointer entered `watched`: outside the picker and the control, it hides the picker.
    void PointerEntered(QObject* watched);
    void PaintSpeed(QWidget& Box) const;
    friend class SpeedBox;

    int glyphSize;
    std::vector<QFrame*> panels;
    std::map<QString, QToolButton*> byName; // lower-case names
    std::array<TColor, 16> penColors{};
    TBitmap colorShape; // sbc1's glyph before recolouring
    std::array<TBitmap, 9> patterns;
    Buttons SbC, sbFP, SbBc, SbL, SBH, SBMemo, SBBD, sbpt, sbLS, sbFtype, sbPstyle, sbLP;
    Target target;
    QMetaObject::Connection ownerGone;
    QObject* pointerWatch = nullptr; // watches the application's Enter events while a panel is open
    QWidget* panelprmspeed = nullptr;
    QPoint paneldd, centerpos; // half the row panel's size; the indicator's centre
};
