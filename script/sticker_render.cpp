/*
 * Draws sticker blocks into their images for the screen, and onto output canvases for printing.
 * RefreshStickers marks the changed stickers, renders each marked one through RenderSticker, and
 * then has the host lay out the notes panel. RenderSticker sizes the bitmap, draws the box and
 * then the text through MeasureOrDrawStickerText. That function lays out each line twice through
 * DrawStickerLine, once to measure and once to draw. Style, colours and size come from the
 * document options, and the drawing area's size comes from MainScale.
 */
#include "script/sticker_render.h"

#include "coords/scale.h"
#include "coords/view_coord.h"
#include "core/color_output.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/graph_window_services.h"
#include "core/palette.h"
#include "core/start_globals.h"
#include "core/ui_scale.h"
#include "engine/token_codes.h"
#include "platform/canvas.h"
#include "render/change_tracking.h"
#include "render/label_line.h"
#include "script/sticker_host.h"
#include "script/sticker_marks.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// The graph window's font, which the sticker text starts from.
const QString kGraphFont = QStringLiteral("ＭＳ Ｐゴシック");

// The sticker colours by background number: backgrounds first, frames after them.
TColor StickerBackColor() {
    // The & 3 keeps the index among the first four palette entries; the frames use the four
    // entries after them.
    return BGPalette[StickerBGColorNo & 3];
}
TColor StickerFrameColor() {
    return BGPalette[4 + (StickerBGColorNo & 3)];
}

int AreaWidth() {
    // Zero while no scale exists yet.
    return MainScale ? MainScale->x.VHigh : 0;
}
int AreaHeight() {
    return MainScale ? MainScale->y.VHigh : 0;
}

// Styles 2, 3 and 4 draw a rounded box under the text: a frame on transparent ground, a frame
// and background, a background without frame.
void DrawStickerBox(TCanvas& C, int x1, int y1, int x2, int y2, int corner, TColor frame,
                    TColor back) {
    C.Pen.Color = frame;
    C.Brush.Color = back;
    // Style 2 leaves the inside unfilled, and style 4 outlines in the fill colour so that no frame
    // shows.
    C.Brush.Style = StickerStyle == 2 ? bsClear : bsSolid;
    if (StickerStyle == 4) C.Pen.Color = C.Brush.Color;
    RoundRect(C, x1, y1, x2, y2, corner, corner);
    // Left clear so that later drawing on this canvas does not fill with the background colour.
    C.Brush.Style = bsClear;
}

bool HasBox() {
    return StickerStyle >= 2 && StickerStyle <= 4;
}

} // namespace

void RoundRect(TCanvas& Canvas, int x1, int y1, int x2, int y2, int ew, int eh) {
    // The right and bottom edges are excluded, so the outline stops one pixel short of x2 and y2;
    // an empty box draws nothing.
    const int right = x2 - 1, bottom = y2 - 1;
    if (right < x1 || bottom < y1) return;
    // Each radius is half the ellipse, capped at half the box. Example: a 14 by 14 ellipse on a
    // box 10 pixels high gives rx 7 and ry 4.5.
    const double rx = std::clamp(ew / 2.0, 0.0, (right - x1) / 2.0);
    const double ry = std::clamp(eh / 2.0, 0.0, (bottom - y1) / 2.0);
    // Enough points per corner that the arc shows no facets at any magnification.
    const int steps = std::clamp(int(std::max(rx, ry) / 2), 2, 32);
    // The corners go clockwise on screen from the top right, and each arc sweeps 90 degrees from
    // its start angle, so the points join into one closed outline.
    const struct {
        double cx, cy, from;
    } corners[] = {{right - rx, y1 + ry, -90}, {right - rx, bottom - ry, 0},
                   {x1 + rx, bottom - ry, 90}, {x1 + rx, y1 + ry, 180}};
    std::vector<TPoint> points;
    for (const auto& c : corners)
        for (int s = 0; s <= steps; ++s) {
            const double a = (c.from + 90.0 * s / steps) * std::numbers::pi / 180;
            const TPoint p(int(std::lround(c.cx + rx * std::cos(a))),
                           int(std::lround(c.cy + ry * std::sin(a))));
            // Consecutive points that round to the same pixel are kept once.
            if (points.empty() || points.back() != p) points.push_back(p);
        }
    Canvas.Polygon(points);
}

void DrawStickerLine(TCanvas& Canvas, int& posx, int& lineTop, int& lineBottom, int LinePos,
                     const QString& Line, bool Draw) {
    // Font heights are stored negative, so h is the positive character height.
    const int h = -Canvas.Font.Height;
    DrawLabelLinesub(Canvas, posx, lineTop, lineBottom, LinePos + h, -1, Line, true,
                     TColor(StickerColor), Draw, false);
    // Both extents are moved by h, so that they are measured from LinePos rather than from LinePos
    // + h.
    lineTop += h;
    lineBottom += h;
}

QString StickerCutMark(qsizetype hiddenLines) {
    return QStringLiteral("…（以下 %1 行省略）").arg(hiddenLines);
}

void MeasureOrDrawStickerText(const QStringList& Block, TCanvas& Canvas, int& W, bool Draw,
                              int& H) {
    // m is the margin around the text at output resolution.
    const int m = ScaleByResolution(7);
    Canvas.Pen.Width = ScaleByResolution(1);
    TFont font;
    font.Name = kGraphFont;
    font.Color = OutputColor(TColor(StickerColor));
    font.SetSize(StickerSize);
    font.Style = 0;
    Canvas.Font = font;
    // L is the height of A at the design size, scaled once by ScaleByResolution; G, one and a half
    // times L, is the least line pitch.
    const int L = ScaleByResolution(TextHeightAt(QStringLiteral("A"), Canvas.Font));
    const int G = RoundChecked(1.5L * L);
    Canvas.Font.SetSize(ScaleByResolution(StickerSize));
    int maxX = m;
    // d starts at half the font height and becomes the gap carried from one line to the next.
    int d = RoundChecked(-Canvas.Font.Height / 2.0L);
    const int x0 = W;
    const int y0 = H;
    const int sideLimit = ScaleByResolution(StickerSideLimit);
    // The lines laid out: all of them unless the sticker would pass its limits, and then the
    // ones within them followed by the cut mark.
    const qsizetype shown = std::min<qsizetype>(Block.size(), StickerLineLimit);
    int t = 0, b = 0;
    // The loop runs one pass past the shown lines so that a cut mark can follow them; when every
    // line fits, that extra pass stops at once.
    for (qsizetype i = 0; i <= shown; ++i) {
        // A line is also cut once the text reaches sideLimit below the start. Example: with 600
        // lines, shown is 500, and the pass at i 500 writes the cut mark for 100 lines.
        const bool cut = i == shown || H - y0 >= sideLimit;
        if (cut && i == Block.size()) break;
        QString line = cut ? StickerCutMark(Block.size() - i) : Block[i];
        if (line.size() > StickerLineCharLimit) line = line.left(StickerLineCharLimit) + u'…';
        int posx = x0 + m;
        // The measuring pass restores the font, so the markup of the line changes the font only in
        // the drawing pass, and that change carries on to the next lines.
        const TFont saved = Canvas.Font;
        DrawStickerLine(Canvas, posx, t, b, H, line, false);
        Canvas.Font = saved;
        d -= t;
        // The first line moves down at least L/2, and each later line at least G, or the gap plus
        // G/6 when that is larger.
        H += i == 0 ? std::max(d, L / 2) : std::max(d + G / 6, G);
        maxX = std::max(maxX, posx);
        posx = x0 + m;
        // The second call lays the line at the advanced H, drawing it when Draw is set; its bottom
        // b starts the next gap.
        DrawStickerLine(Canvas, posx, t, b, H, line, Draw);
        d = b;
        if (cut) break;
    }
    H += std::max(b + m, G);
    // The width is capped at sideLimit from the start, so a long line is clipped instead of
    // widening the picture.
    W = std::min(maxX + m, x0 + sideLimit);
}

void RenderSticker(const QStringList& Block, TMemoImage& Image, bool Final) {
    if (Block.isEmpty()) {
        Image.Visible = false;
        Image.Changed();
        return;
    }
    // In the hidden style the image keeps its picture and its visibility.
    if (StickerStyle == 0) return;
    TBitmap& picture = Image.Picture;
    // A final rendering first measures with Draw off, so that the bitmap has its size before it is
    // filled.
    if (Final) {
        Image.Top = std::max(Image.Top, 0);
        Image.Left = std::max(Image.Left, 0);
        int w = 0, h = 0;
        MeasureOrDrawStickerText(Block, picture.Canvas(), w, false, h);
        picture.SetSize(w, h);
        // A sticker passing the right edge of the area is moved left, so that it ends 7 pixels
        // inside.
        if (Image.Left + w > AreaWidth()) Image.Left = AreaWidth() - w - 7;
    } else {
        const TSize e = Image.Extent;
        // During a drag the bitmap only grows to the stored extent; it is never shrunk or measured
        // again.
        if (picture.Width() < e.cx || picture.Height() < e.cy) picture.SetSize(e.cx, e.cy);
    }
    // The ground goes in before the box, so the rounded corners outside the box show the graph.
    picture.Fill(StickerGroundColor);
    TCanvas& C = picture.Canvas();
    if (HasBox()) {
        C.Pen.Width = 1;
        DrawStickerBox(C, 0, 0, picture.Width(), picture.Height(), 14, StickerFrameColor(),
                       StickerBackColor());
    }
    int w = 0, h = 0;
    MeasureOrDrawStickerText(Block, C, w, true, h);
    Image.Transparent = true;
    // Docked images are placed by the notes panel, so only images over the graph are kept inside
    // the area, at least 7 pixels from its top and left.
    if (!Image.Docked()) {
        if (Image.Top + picture.Height() > AreaHeight())
            Image.Top = AreaHeight() - picture.Height() - 7;
        Image.Top = std::max(Image.Top, 7);
        Image.Left = std::max(Image.Left, 7);
    }
    Image.Visible = true;
    Image.Extent = TSize{w, h};
    Image.Changed();
}

void RefreshStickers(TMemoImageList MemoList, bool Force) {
    MarkStickersForRewrite();
    // A rendering is final only when neither parameter stepping nor a mouse press is under way.
    const bool final = !StickerHost().NowParamDraw() && !GraphAreaForm().NowMouseDown;
    for (int i = 1; i <= MemoStr.count; ++i) {
        bool& mark = MemoStr.ReWriteon[i];
        mark = mark || Force;
        if (!mark) continue;
        RenderSticker(MemoStr.block[i], *MemoList[i], final);
        // A non-final rendering keeps its mark, so the sticker is rendered again and measured once
        // the gesture ends.
        if (final) mark = false;
    }
    StickerHost().SetPanel6Stat();
}

void DrawStickersTo(TMemoImageList MemoList, TCanvas& Canvas) {
    if (MemoStr.count == 0 || StickerStyle == 0) return;
    for (int i = 1; i <= MemoStr.count; ++i) {
        const TMemoImage& image = *MemoList[i];
        const QStringList& block = MemoStr.block[i];
        if (image.Docked() || block.isEmpty()) continue;
        // Image places are relative to the drawing area already.
        const int left = ScaleByResolution(image.Left);
        const int top = ScaleByResolution(image.Top);
        int w = 0, h = 0;
        // Measuring first gives the box its size, and the box is drawn before the text so that the
        // text lies on top of it.
        MeasureOrDrawStickerText(block, Canvas, w, false, h);
        if (HasBox()) {
            // The pen width follows the print magnification instead of the design width of 1.
            Canvas.Pen.Width = PrintMagnification / 2;
            const int corner = ScaleByResolution(14);
            DrawStickerBox(Canvas, left, top, left + w, top + h, corner,
                           OutputColor(StickerFrameColor()), OutputColor(StickerBackColor()));
        }
        int x = left, y = top;
        MeasureOrDrawStickerText(block, Canvas, x, true, y);
    }
}
