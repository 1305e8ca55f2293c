/*
 * Holds the main coordinate system, its setup from the stored settings, and the adjustment that
 * squares its y range.
 */
#include "core/start_globals.h"
#include "render/change_tracking.h"
#include "render/scale.h"
#include "render/scale_settings.h"

ScaleT* MainScale = nullptr;
std::uint8_t LabelFontSize = 15;

void ScaleT::SetInit(int pagecontrolHeight, bool SetAll) {
    if (SetAll) {
        psmesh = 0;
        SetAxiswidth(PresentationMode ? 2 : 1);
        AxisStyle = 0;
        AxisOn = false;
        LetterFrac = false;
        Letterposition = 0;
    }
    // Runs whatever SetAll is, so both axes always initialise from freshly reloaded settings.
    ReloadScaleSettings();
    x.Init(QChar('x'), pagecontrolHeight);
    y.Init(QChar('y'), pagecontrolHeight);
}

void ScaleT::AreaSquare(Extended k) {
    const Extended c = (y.Low + y.High) / 2;
    // Keeps y centred and scales x's half range by k and the pixel ratio; x -10..10 over 800
    // pixels and y over 400 with k = 1 gives y half range 5.
    const Extended half = k * ((x.High - x.Low) / 2) * y.VHigh / x.VHigh;
    y.Low = c - half;
    y.High = c + half;
    MarkAllChanged();
    MarkScaleChanged();
}

bool ScaleT::isSquare() const {
    return x.Ratio == y.Ratio;
}
