// One axis of the coordinate system: maps world coordinates to pixels of the drawing area and
// back, and chooses the tick step of the axis.
#pragma once

#include "core/numeric.h"

#include <QChar>
#include <QString>

#include <cstdint>

class ScaleSubT {
public:
    QChar Identity;        // 'x' or 'y'; the y axis mirrors its pixel direction
    Extended InitLow = 0;  // kept in the record, unused by the renderer
    Extended InitHigh = 0; // kept in the record, unused by the renderer
    int Initwidth = 0;     // kept in the record, unused by the renderer
    int VLow = 0;          // pixel range of the axis
    int VHigh = 0;
    bool AxesVisible = true;
    bool ScaleVisible = true;
    bool SvalueVisible = true;
    bool ScaleGuideVisible = true;
    bool OutOfArea = false; // the last mapped position fell outside
    Extended SCwidth = 0;   // widest tick label in tick steps
    int LInterval = 1;      // label spacing setting
    int PLinterval = 0;     // label spacing last used on screen
    Extended NUmberR = 8;   // wanted number of tick steps across the range, 1..40
    Extended Base = 1;      // base of the tick steps
    Extended Low = 0;       // world range shown
    Extended High = 0;
    std::uint8_t Lposition = 0;
    int sigfigure = 0; // decimals needed to tell neighbouring pixels apart
    QString Letter;    // axis caption with label markup
    QString Sletter;   // plain caption
    QChar variableLetter;
    int widthboldcount = 5; // every widthboldcount-th tick is a major tick
    int stepDigit = 1;      // the tick step is 1, 2 or 5 times a power of ten of Base; 0 on an
                            // angle axis (both set by Width)

    void Init(QChar letter1, int ControlHeight);
    void SetArea(Extended L, Extended H);
    void SetRatio();

    Extended VtoW(int Z) const;
    Extended VtoWE(Extended Z) const;
    Extended VtoWRE(Extended Z) const;
    Extended WtoVE(Extended Z);
    int WtoV(Extended Z);
    Extended WtoVRE(Extended Z) const;
    int WtoVR(Extended Z);
    int VEtoVplus(Extended Z);

    Extended Width();
    static void NumRevise(Extended& Num);
    void Narrow();
    void Wide();
    Extended MeshPosition(int Z);
    // How many ticks apart the tick labels stand: on major ticks only, at least one major tick
    // apart, more when the widest (SCwidth) is wide (also sets Lposition).
    int LetterInterval();
    // A finer spacing for views where the major ticks carry too few labels: the first that puts
    // the labels on round values with the widest (SCwidth) fitting (also sets Lposition).
    int RoundLetterInterval();
    // The spacing after n ticks that puts the labels on round values: on a decimal axis where
    // the value is 1, 2 or 5 times a power of ten of the base, on an angle axis on the divisors
    // of the major count and then on 1, 2, 5, 10, ... major ticks; at most MaxLetterInterval.
    int NextLetterInterval(int n) const;
    bool base_Pi() const;
    bool base_Pi_2() const;
    void SetSletter();

    // Written only by SetRatio (and Changed by Init); the renderer's drawers read them.
    bool Changed = false;
    Extended Ratio = 1;  // pixels per world unit
    Extended RatioV = 1; // world units per pixel
    Extended Center = 0; // pixel of world 0, an integer value
};

// A label spacing in ticks past the ticks of any view.
inline constexpr int MaxLetterInterval = 1000000;

// True when Low..High on VHigh pixels gives a usable mapping: a positive finite range whose
// pixels-per-unit and units-per-pixel are both positive and finite.
bool IsValidAxisRange(Extended Low, Extended High, int VHigh);

// The view size a start takes: the configured size, capped while the graph window exists so that
// the whole window, with the frame the window manager has given it so far, fits its monitor's
// available height.
int ConfiguredViewSize();
