/*
 * Draws the small square images shown on the option pickers' buttons, and recolours such images in
 * place. Each glyph starts from Blank, a white RGB32 square. It draws inside Inner, which is inset
 * by max(2, size / 8) on every side, and many glyphs add Frame, a one-pixel outline of that
 * square. SetGlyph puts an image on a button at its own size, and GlyphOf reads it back as RGB32.
 */
#include "dialogs/picker_glyphs.h"

#include "render/relation_region.h"

#include <QAbstractButton>
#include <QPainter>

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr TColor kFrame = 0x808080;

QImage Blank(int size) {
    QImage g(size, size, QImage::Format_RGB32);
    g.fill(kWhite);
    return g;
}

// The inner square every glyph draws into, clear of the first row and column.
QRect Inner(int size) {
    // Example: size 16 gives m = 2 and a 12×12 square at (2,2), and size 32 gives m = 4 and 24×24.
    const int m = std::max(2, size / 8);
    return QRect(m, m, size - 2 * m, size - 2 * m);
}

void Frame(QImage& g, TColor color = kFrame) {
    QPainter p(&g);
    p.setPen(ToQColor(color));
    // Shrunk by one pixel because a one-pixel pen on drawRect covers one pixel past the rect's
    // right and bottom edges.
    p.drawRect(Inner(g.width()).adjusted(0, 0, -1, -1));
}

// Pattern numbers select an 8×8 cell: 1 solid, 2 checkerboard, 3 even rows and columns, 4 both
// diagonals, 5 and 6 one diagonal each, 7 the left column, 8 the top row, any other number empty.
bool MaskPixel(int PtnNo, int x, int y) {
    switch (PtnNo) {
    case 1: return true;
    case 2: return (x + y) % 2 == 0;
    case 3: return x % 2 == 0 && y % 2 == 0;
    case 4: return x == y || x + y == 7;
    case 5: return x + y == 7;
    case 6: return x == y;
    case 7: return x == 0;
    case 8: return y == 0;
    default: return false;
    }
}

Qt::PenStyle QtLineStyle(int Lstyle) {
    // Numbers not listed, 1 among them, give a solid line.
    switch (Lstyle) {
    case 2: return Qt::DashLine;
    case 3: return Qt::DotLine;
    case 4: return Qt::DashDotLine;
    default: return Qt::SolidLine;
    }
}

} // namespace

void RecolorGlyph(TBitmap& Bitmap, TColor Color) {
    QImage& img = Bitmap.Image();
    if (img.format() != QImage::Format_RGB32) img = img.convertToFormat(QImage::Format_RGB32);
    const QRgb c = ColorToRgb32(Color);
    // Starts at row and column 1, so the first row and column keep their pixels; every other
    // non-white pixel takes the new colour. The alpha byte is forced on before comparing, so only
    // RGB decides what counts as white.
    for (int y = 1; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 1; x < img.width(); ++x)
            if ((row[x] | 0xFF000000u) != kWhite) row[x] = c;
    }
}

void ReplaceBitmapColor(TBitmap& Bitmap, TColor NewColor, TColor OldColor) {
    QImage& img = Bitmap.Image();
    if (img.format() != QImage::Format_RGB32) img = img.convertToFormat(QImage::Format_RGB32);
    const QRgb from = ColorToRgb32(OldColor), to = ColorToRgb32(NewColor);
    // Unlike RecolorGlyph, this covers every pixel and changes only exact matches of OldColor.
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((row[x] | 0xFF000000u) == from) row[x] = to;
    }
}

QImage PatternMask(int PtnNo) {
    QImage m = Blank(8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (MaskPixel(PtnNo, x, y)) m.setPixel(x, y, kBlack);
    return m;
}

QImage ColorShapeGlyph(int Size) {
    QImage g = Blank(Size);
    QPainter(&g).fillRect(Inner(Size), Qt::black);
    return g;
}

QImage NoColorGlyph(int Size) {
    QImage g = Blank(Size);
    Frame(g);
    return g;
}

QImage SwatchGlyph(int Size, TColor Color) {
    QImage g = Blank(Size);
    QPainter(&g).fillRect(Inner(Size), ToQColor(Color));
    Frame(g);
    return g;
}

QImage WidthGlyph(int Size, int Width) {
    QImage g = Blank(Size);
    const QRect r = Inner(Size);
    if (Width <= 0) {
        QPainter p(&g);
        // A width of zero or less shows a dotted outline instead of a bar.
        p.setPen(QPen(ToQColor(kFrame), 1, Qt::DotLine));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        return g;
    }
    // The bar is capped at the inner square's height and centred on it: size 16 (inner rows 2..13,
    // centre 7) with Width 3 fills rows 6..8.
    const int w = std::min(Width, r.height());
    QPainter(&g).fillRect(r.left(), r.center().y() - (w - 1) / 2, r.width(), w, Qt::black);
    return g;
}

QImage HatchGlyph(int Size, int HptnNo) {
    QImage g = Blank(Size);
    const QRect r = Inner(Size);
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (IsHatchPixel(HptnNo, x, y, false)) g.setPixel(x, y, kBlack);
    Frame(g);
    return g;
}

QImage FillGlyph(int Size, int PtnNo) {
    QImage g = Blank(Size);
    const QRect r = Inner(Size);
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (MaskPixel(PtnNo, x & 7, y & 7)) g.setPixel(x, y, kBlack);
    Frame(g, clBlack);
    return g;
}

QImage FigureTypeGlyph(int Size, int Ftype) {
    QImage g = Blank(Size);
    const QRect r = Inner(Size).adjusted(0, 0, -1, -1);
    // A triangle from the inner square's bottom corners to its top centre: 0 draws it open, 1
    // outlined, 2 filled, and any other number draws a half circle on a base line.
    const QPolygon shape({r.bottomLeft(), QPoint(r.center().x(), r.top()), r.bottomRight()});
    QPainter p(&g);
    p.setPen(Qt::black);
    switch (Ftype) {
    case 0: p.drawPolyline(shape); break;
    case 1: p.drawPolygon(shape); break;
    case 2:
        p.setBrush(Qt::black);
        p.drawPolygon(shape);
        break;
    default:
        p.drawArc(r, 0, 180 * 16);
        p.drawLine(r.left(), r.center().y(), r.right(), r.center().y());
        break;
    }
    return g;
}

QImage StickerStyleGlyph(int Size, int Style) {
    QImage g = Blank(Size);
    const QRect r = Inner(Size).adjusted(0, 0, -1, -1);
    QPainter p(&g);
    if (Style == 0) {
        p.setPen(QPen(ToQColor(kFrame), 1, Qt::DotLine));
        p.drawRect(r);
        return g;
    }
    // Style 0 is a dotted outline alone. Styles 3 and 4 add a pale yellow fill, 2 and 3 a black
    // outline, and every style but 0 draws a bold A sized to the inner square.
    if (Style == 3 || Style == 4) p.fillRect(r, QColor(0xFF, 0xFF, 0xC0));
    if (Style == 2 || Style == 3) {
        p.setPen(Qt::black);
        p.drawRect(r);
    }
    QFont f = p.font();
    f.setPixelSize(std::max(6, r.height() - 2));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignCenter, QStringLiteral("A"));
    return g;
}

QImage BorderStyleGlyph(int Size, int BdrNo) {
    QImage g = Blank(Size);
    const QRect r = Inner(Size);
    // 0..2 shade below the curve, 3..5 above it; the curve itself is light, dashed or absent.
    const int mid = r.center().y();
    const bool below = BdrNo < 3;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((below ? y > mid : y < mid) && (x + y) % 3 == 0) g.setPixel(x, y, kBlack);
    QPainter p(&g);
    switch (BdrNo % 3) {
    case 0: p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1)); break;
    case 1: p.setPen(QPen(Qt::black, 1, Qt::DashLine)); break;
    default: p.setPen(Qt::NoPen); break;
    }
    p.drawLine(r.left(), mid, r.right(), mid);
    return g;
}

QImage PointStyleGlyph(int Size, int Style) {
    QImage g = Blank(Size);
    QPainter p(&g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    // Style 0 gives a filled dot and any other style a hollow one, inset a quarter of the inner
    // square on each side: 6×6 at size 16.
    p.setBrush(Style == 0 ? QBrush(Qt::black) : QBrush(Qt::white));
    const QRect r = Inner(Size);
    p.drawEllipse(r.adjusted(r.width() / 4, r.height() / 4, -r.width() / 4, -r.height() / 4));
    return g;
}

QImage LineStyleGlyph(int Size, int Lstyle) {
    QImage g = Blank(Size);
    const QRect r = Inner(Size);
    QPainter p(&g);
    // Flat caps keep the line's ends inside the inner square.
    p.setPen(QPen(Qt::black, 1, QtLineStyle(Lstyle), Qt::FlatCap));
    p.drawLine(r.left(), r.center().y(), r.right(), r.center().y());
    return g;
}

QImage NeutralGlyph(int Size) {
    QImage g(Size, Size, QImage::Format_RGB32);
    // A plain light gray square with no frame.
    g.fill(ColorToRgb32(0xD2D2D2));
    return g;
}

void SetGlyph(QAbstractButton& Button, const QImage& Glyph) {
    Button.setIcon(QIcon(QPixmap::fromImage(Glyph)));
    // The icon size is set to the image's size so the button shows the glyph unscaled.
    Button.setIconSize(Glyph.size());
}

QImage GlyphOf(const QAbstractButton& Button) {
    // Converted to RGB32, the format the recolouring functions work in.
    return Button.icon().pixmap(Button.iconSize()).toImage().convertToFormat(QImage::Format_RGB32);
}
