// The graph window's hit tests and drag snapping: MainScale and the form's drag state passed
// to the routines that do the work.
#include "coords/scale.h"
#include "graphwindow/drag_snap.h"
#include "graphwindow/graph_area_form.h"
#include "render/curve_hit.h"
#include "render/function_hit.h"

// Each of these four wrappers passes its arguments to the free routine of the same name with
// *MainScale added, so MainScale must point at a scale before a hit test. Results come back
// unchanged through rx, ry and the return value.
int TGraphAreaForm::OnYfxNo(Extended px, Extended py, Extended& rx, Extended& ry, Extended nearL) {
    return ::OnYfxNo(*MainScale, px, py, rx, ry, nearL);
}

int TGraphAreaForm::OnCfnNo(Extended px, Extended py, Extended& rx, Extended& ry, Extended nearL) {
    return ::OnCfnNo(*MainScale, px, py, rx, ry, nearL);
}

bool TGraphAreaForm::OnCfnNo3(const TEquationFunction& cfunc, Extended px, Extended py,
                              Extended& rx, Extended& ry) {
    return ::OnCfnNo3(*MainScale, cfunc, px, py, rx, ry);
}

bool TGraphAreaForm::Setcfnpos(const TEquationFunction& cfunc, Extended& rx, Extended& ry) {
    return ::Setcfnpos(*MainScale, cfunc, rx, ry);
}

// Bshift takes the modifiers before the routine runs. The plot mode snaps as placing whatever
// Placing says. The revised position is kept in RevicePosX and REviceposY.
void TGraphAreaForm::ReviseDragPos(int& x, int& y, Qt::KeyboardModifiers Shift, bool Placing) {
    Bshift = Shift;
    const TDragPosition P = ::ReviseDragPos(
        *MainScale, TDragContext{Sno, SCclNo, Placing || Zmode == TGraphMode::Plot, Shift}, x, y);
    RevicePosX = P.RevicePosX;
    REviceposY = P.REviceposY;
}
