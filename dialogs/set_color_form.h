// The attribute picker: one panel of flat buttons per attribute kind (pen colours, widths,
// patterns, styles, figure types, sticker styles and colours, parameter and point letters).
// The Set operations show a stored value on a caller's button; a value without a button shows
// the neutral glyph.
#pragma once

#include "platform/bitmap.h"

#include <QWidget>

#include <array>
#include <map>
#include <vector>

class QAbstractButton;
class QFrame;
class QToolButton;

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

    // Back to the design size, hidden.
    void HidePicker();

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

    int glyphSize;
    std::vector<QFrame*> panels;
    std::map<QString, QToolButton*> byName; // lower-case names
    std::array<TColor, 16> penColors{};
    TBitmap colorShape; // sbc1's glyph before recolouring
    std::array<TBitmap, 9> patterns;
    Buttons SbC, sbFP, SbBc, SbL, SBH, SBMemo, SBBD, sbpt, sbLS, sbFtype, sbPstyle, sbLP;
};
