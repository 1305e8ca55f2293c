/*
 * Draws connected-figure row pictures. SegmentTypeIcon paints a fixed icon per type in two marker
 * colours. ColorSegmentIcon turns the line marker into the figure's line colour, fills the inside
 * of filled types with the figure's fill colour and pattern, and whitens the remaining background.
 * DrawSegmentRowImage frames the row, writes the vertex letters and draws the icon, resampled when
 * the picture scale is not 1.
 */
#include "datapanel/segment_icons.h"

#include "core/brush_pattern.h"
#include "core/canvas_fill.h"
#include "core/object_lookup.h"
#include "core/ui_scale.h"
#include "dialogs/picker_glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int IconWidth = 30;
constexpr int IconHeight = 20;
// The pixel row scanned left to right for the first background pixel to fill from; each filled
// icon is drawn so that this pixel lies inside its shape.
constexpr int FillRow = 12;
// Colours no figure is likely to take, so replacing them touches nothing else.
constexpr QRgb Background = 0xFFF0F4F8;
constexpr QRgb Line = 0xFF010203;

bool IsFilledType(int SegType) {
    return SegType == 5 || SegType == 7 || SegType == 8 || SegType == 10;
}

void Dot(QPainter& p, QPoint c) {
    p.drawRect(c.x() - 1, c.y() - 1, 2, 2);
}

} // namespace

QImage SegmentTypeIcon(int SegType) {
    QImage g(IconWidth, IconHeight, QImage::Format_RGB32);
    g.fill(Background);
    QPainter p(&g);
    // Antialiasing is off so every pixel is exactly Background or Line, which the colour
    // replacement depends on.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor::fromRgb(Line));
    p.setBrush(Qt::NoBrush);
    switch (SegType) {
    case 1: // segment
        p.drawLine(4, 16, 25, 5);
        Dot(p, {4, 16});
        Dot(p, {25, 5});
        break;
    case 2: // line through two points
        p.drawLine(1, 18, 28, 3);
        Dot(p, {8, 14});
        Dot(p, {21, 7});
        break;
    case 3: // arrow
        p.drawLine(3, 16, 26, 5);
        p.drawLine(26, 5, 19, 5);
        p.drawLine(26, 5, 22, 11);
        break;
    case 5: // rectangle, its left side on the first column so row 12 starts inside
        p.drawRect(0, 4, 26, 13);
        break;
    case 6: // polyline
        p.drawPolyline(QPolygon({{2, 17}, {9, 5}, {16, 14}, {23, 4}, {28, 10}}));
        break;
    case 7: // polygon
        p.drawPolygon(QPolygon({{0, 7}, {12, 2}, {28, 6}, {24, 18}, {0, 17}}));
        break;
    case 8: // angle: a sector opening to the right from its vertex on row 12
        // Angles are in sixteenths of a degree: from -35 through 70 more gives a sector symmetric
        // about the horizontal through the rectangle's centre (0, 12).
        p.drawPie(QRect(-16, -4, 32, 32), -35 * 16, 70 * 16);
        p.drawLine(0, 12, 27, 12 - 19); // the arms go on along the sector's sides
        p.drawLine(0, 12, 27, 12 + 19);
        break;
    case 9: // ray
        p.drawLine(3, 16, 29, 3);
        Dot(p, {3, 16});
        Dot(p, {14, 10});
        break;
    case 10: // arc filled as a bow: its chord on the first column
        p.drawChord(QRect(-14, 2, 28, 18), -90 * 16, 180 * 16);
        break;
    case 11: // bowed curve
        p.drawArc(QRect(3, 4, 24, 22), 20 * 16, 140 * 16);
        Dot(p, {5, 11});
        Dot(p, {25, 11});
        break;
    case 12: // Bezier curve
    {
        QPainterPath path({3, 17});
        path.cubicTo(8, 0, 20, 22, 27, 4);
        p.drawPath(path);
        break;
    }
    case 13: // right-angle mark
        p.drawLine(4, 17, 27, 17);
        p.drawLine(4, 17, 4, 2);
        p.drawRect(4, 11, 6, 6);
        break;
    default: break;
    }
    p.end();
    // The marker pixels are written after drawing, so they hold the two colours even where a shape
    // crossed them.
    g.setPixel(0, 0, Background);
    g.setPixel(1, 0, Background);
    g.setPixel(2, 0, Line);
    return g;
}

void ReplaceImageColor(TBitmap& bitmap, TColor newColor, TColor oldColor) {
    ReplaceBitmapColor(bitmap, newColor, oldColor);
}

void ColorSegmentIcon(TBitmap& icon, const Tsegment& seg) {
    icon.Assign(SegmentTypeIcon(seg.SegType));
    TCanvas& c = icon.Canvas();
    // Background and line colours are read back from marker pixels (0, 0) and (2, 0) as TColor
    // values for the replacements below.
    const TColor c0 = FromQColor(QColor::fromRgb(icon.Image().pixel(0, 0)));
    const TColor c2 = FromQColor(QColor::fromRgb(icon.Image().pixel(2, 0)));
    // Line pixels take the figure's colour before the fill.
    ReplaceImageColor(icon, seg.Colorno, c2);
    if (IsFilledType(seg.SegType)) {
        TBitmap pattern;
        c.Brush.Color = seg.DcolorNo;
        SetBrushPattern(seg.PtnNo, c.Brush, pattern);
        // The fill starts at the first background pixel of row 12: x = 1 for the rectangle, whose
        // left side is column 0.
        for (int x = 0; x < icon.Width(); ++x)
            if (c.GetPixel(x, FillRow) == c0) {
                c.FloodFill(x, FillRow);
                break;
            }
        // The brush is reset to solid with no bitmap before the local pattern goes out of scope.
        c.Brush.Bitmap = nullptr;
        c.Brush.Style = bsSolid;
    }
    // The remaining background outside the figure turns white, and so do the three marker pixels
    // of row 0.
    ReplaceImageColor(icon, clWhite, c0);
    for (int x = 0; x <= 2; ++x) c.SetPixel(x, 0, clWhite);
}

void DrawSegmentRowImage(TBitmap& image, const Tsegment& seg, const TFont& font) {
    PaintFramedImage(image, clWhite);
    TCanvas& c = image.Canvas();
    QString letters;
    // Letters run until the first zero vertex, at most 22.
    for (int i = 1; i <= 22 && seg.vertex[i] != 0; ++i) letters += PointLetter(seg.vertex[i]);
    c.Font = font;
    c.Font.Style |= fsBold;
    c.Font.Color = clBlack;
    c.Brush.Color = clWhite;
    c.Brush.Style = bsSolid;
    c.TextOut(Scaled(40), 2, letters);

    TBitmap icon;
    ColorSegmentIcon(icon, seg);
    if (UIScale8 != 1) {
        TBitmap enlarged;
        ResampleBitmap(enlarged, icon);
        c.Draw(10, 1, enlarged);
    } else {
        c.Draw(10, 1, icon);
    }
}
