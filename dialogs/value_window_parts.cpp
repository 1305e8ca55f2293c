/*
 * Small helpers the value and integral dialogs use for their look and their formula pictures. A
 * panel gets a filled background colour, a font gets a pixel size scaled from points, and a
 * formula's display tokens are drawn into a row image sized to its widget. A graph tool button is
 * set together with the renderer's matching flag.
 */
#include "dialogs/value_window_parts.h"

#include "core/float_text.h"
#include "core/graph_window_services.h"
#include "core/start_globals.h"
#include "core/ui_scale.h"
#include "datapanel/row_image.h"
#include "engine/formula_typesetter.h"
#include "links/graph_window_requests.h"

#include <QToolButton>
#include <QWidget>

#include <algorithm>

void SetPanelColour(QWidget* Panel, TColor Colour) {
    QPalette p = Panel->palette();
    p.setColor(QPalette::Window, ToQColor(Colour));
    Panel->setPalette(p);
    // Without auto fill the palette's window colour would not be painted.
    Panel->setAutoFillBackground(true);
}

int FontPixels(int PointSize) {
    // 12 points give 12 × 96 / 72 = 16 pixels before Scaled; the floor of 1 keeps tiny sizes from
    // giving an empty font.
    return std::max(1, Scaled(PointSize * 96.0L / 72));
}

QFont TimesFont(int PointSize) {
    QFont f(QStringLiteral("Times New Roman"));
    f.setPixelSize(FontPixels(PointSize));
    return f;
}

void TypesetInto(TRowImage& Image, const TTarvikfunction& F) {
    // A widget with no area has nothing to draw into.
    if (Image.width() <= 0 || Image.height() <= 0) return;
    // The picture is resized only when the widget's size differs from it.
    if (Image.Picture.Width() != Image.width() || Image.Picture.Height() != Image.height())
        Image.Picture.SetSize(Image.width(), Image.height());
    DrawFormulaImage(Image.Picture, FormulaTextSize(), F.DispType, false, true, QString(),
                     clWhite);
    // Tells the image its picture changed, so it is shown again.
    Image.Changed();
}

QString NumberHint(const TValue& V) {
    return V.effective ? FormatGeneral(V.value, 15, DecimalSep) : QStringLiteral("error");
}

void SetGraphToolDown(TGraphToolButton Button, bool GraphWindowServices::*Flag, bool Down) {
    graph_window::SetToolDown(Button, Down);
    // The pointer to member lets one helper set either window's flag.
    GraphAreaForm().*Flag = Down;
}
