// The formula tip beside the pointer: the definition of the object under it, typeset after its
// name, on a white picture.
#include "coords/scale.h"
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/ui_scale.h"
#include "document/point_text.h"
#include "engine/formula_typesetter.h"
#include "graphwindow/graph_area_form.h"
#include "graphwindow/paint_box.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "render/after_image_ring.h"
#include "render/function_hit.h"
#include "render/locus_hit.h"
#include "render/point_hit.h"

#include <QLabel>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

// The name and the display tokens of what lies under pixel (x, y); false over nothing.
bool ObjectUnder(int x, int y, QString& prefix, std::u16string& tokens) {
    ScaleT& S = *MainScale;
    Extended rx = S.x.VtoW(x), ry = S.y.VtoW(y);
    // The lookups run in turn: a point near the pixel, a bound point, a circle, then a curve. Any
    // result outside 1..22 falls through to the next lookup.
    int n = OnpointNo2(S, x, y, rx, ry, true);
    if (n < 1 || n > 22) n = Bpnt.ExistOnNo(S, x, y, rx, ry);
    if (n < 1 || n > 22) n = OnCircleNo(S, x, y, rx, ry, 0, -1);
    if (n < 1 || n > 22) n = OnCrvNo(S, x, y, rx, ry, -1);
    if (n >= 1 && n <= 22) {
        prefix = QString(PointLetters[n]) + QChar(':');
        tokens = FormatPntDef(PntFunctions[n]);
        return true;
    }
    // Functions y=f(x) are checked only after the figures. Any number of 1 or more counts, and it
    // goes into the prefix, so y3 gives "y3=".
    if ((n = OnYfxNo(S, x, y, rx, ry, -1)) >= 1) {
        prefix = QStringLiteral("y%1=").arg(n);
        tokens = YfxFunctions[n].equation.DispType;
        return true;
    }
    // C curves come last, named like the functions, so C2 gives "C2:".
    if ((n = OnCfnNo(S, x, y, rx, ry, -1)) >= 1) {
        prefix = QStringLiteral("C%1:").arg(n);
        tokens = CfnFunctions[n].equation.DispType;
        return true;
    }
    return false;
}

constexpr int kTipSideLimit = 2500;

} // namespace

void TGraphAreaForm::ShowFormulaTip(int x, int y) {
    QString prefix;
    std::u16string tokens;
    // Over nothing, a tip that is already shown is hidden.
    if (!ObjectUnder(x, y, prefix, tokens)) {
        area.CoImage->hide();
        return;
    }
    prefix += QChar(' ');
    // The 1x1 bitmap only supplies a canvas to measure on. The first DrawFormulaAt call runs
    // before the picture is sized and yields width, top and bottom. The picture is resized and
    // filled white before the second call.
    TBitmap picture(1, 1);
    TCanvas& c = picture.Canvas();
    c.Font.Name = QStringLiteral("Times New Roman");
    c.Font.SetSize(FormulaTextSize());
    c.Font.Color = clBlack;
    // Function prefixes ("y...") are set bold italic, and figure and C prefixes bold only.
    c.Font.Style = prefix.startsWith(QChar('y')) ? std::uint8_t(fsBold | fsItalic) : std::uint8_t(fsBold);
    // The formula is set 10% larger than the text size, so a size of 20 gives 22.
    const int size = static_cast<int>(std::nearbyint(FormulaTextSize() * 1.1));
    int width = 0, top = 0, bottom = 0;
    DrawFormulaAt(c, 0, 0, size, clBlack, false, tokens, width, top, bottom, false, false);
    const TSize prefixSize = c.TextExtent(prefix);
    const int formulaHeight = bottom - top;
    const int w = width + prefixSize.cx + Scaled(3);
    const int h = std::max(prefixSize.cy, formulaHeight);
    // A formula of any length makes a tip no larger than the largest drawing area.
    picture.SetSize(std::clamp(w, 1, kTipSideLimit), std::clamp(h, 1, kTipSideLimit));
    picture.Fill(clWhite);
    // The top is the formula's offset from its drawing origin. Subtracting it places the formula's
    // upper edge at (h - formulaHeight) / 2, which centres it vertically in the picture.
    DrawFormulaAt(c, prefixSize.cx, (h - formulaHeight) / 2 - top, size, clBlack, false, tokens,
                  width, top, bottom, true, false);
    c.Brush.Style = bsClear;
    c.TextOut(0, (h - prefixSize.cy) / 2, prefix);
    area.CoImage->setPixmap(QPixmap::fromImage(picture.Image()));
    // The tip sits 18 pixels right of the pointer and is centred on its row. The y coordinate is
    // in paint-box coordinates, so it is shifted by the paint box's top within the client.
    area.CoImage->setGeometry(x + 18, area.GPaint->y() + y - h / 2, picture.Width(), picture.Height());
    area.CoImage->show();
    // The tip is raised above the zoom preview, which was created after it and would otherwise
    // cover it.
    area.CoImage->raise();
}
