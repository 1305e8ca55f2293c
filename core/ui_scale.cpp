/*
 * Derives the display scale from the screen density or an environment override, stores it in the
 * globals UIScale and UIScale8 and converts design sizes into screen sizes with it.
 * InitDisplayScale runs ComputeDisplayScale and SetDisplayScale, which must happen before Scaled,
 * ScaledImageSize and ScaledPenWidth give scaled sizes, since they read those globals; the snap
 * and pick distances are recomputed there as well. ScaleFormControls scales a form's geometry,
 * fonts, tool bar icons and button glyphs once per form. Bitmaps are enlarged by ResampleBitmap
 * through block replication and 8 x 8 averaging, and text is measured on the shared MeasureBitmap
 * canvas.
 */
#include "core/ui_scale.h"

#include "core/start_globals.h"
#include "platform/bitmap.h"

#include <QAbstractButton>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QToolBar>
#include <QWidget>

#include <algorithm>
#include <limits>

// UIScale moves in steps of 1/16 and serves sizes and positions; UIScale8 moves in steps of 1/8
// and serves images, whose resampling needs an eighth-based factor.
Extended UIScale = 1;
Extended UIScale8 = 1;

// Rows are picked by the scale's eighths above 1, as ScaledPenWidth computes them, and columns by
// the pen width minus 1.
const std::array<std::array<std::uint8_t, 8>, 8> PenWidthTable = {{
    {1, 2, 3, 4, 5, 6, 7, 8},
    {1, 2, 3, 5, 6, 7, 8, 9},
    {1, 2, 3, 5, 6, 7, 8, 10},
    {1, 2, 4, 6, 7, 8, 9, 11},
    {1, 2, 4, 6, 7, 9, 10, 12},
    {2, 3, 5, 7, 8, 10, 11, 13},
    {2, 3, 5, 7, 8, 10, 12, 14},
    {2, 3, 5, 7, 9, 11, 13, 15},
}};

TBitmap MeasureBitmap;

// These start at their values for scale 1; SetDisplayScale recomputes all four, PickRadius and
// PickDistanceSquared as the squares of the other two.
int SnapDistance = 16;
int PickRadius = 256;
int PickDistance = 8;
int PickDistanceSquared = 64;

int FormulaSizeBase = 12;
int ScriptRowSizeBase = 12;
int ScriptRowTextSize = 12;
int PointDialogTextSize = 10;

namespace {

int formulaTextSize = 12;
int currentFontSize = 15;

// Marks a form that ScaleFormControls has already scaled, so a second call does not enlarge it
// again.
const char* const kScaledProperty = "tarvikUiScaled";

// Sizes never throw: a value out of the integer range saturates, and NaN becomes 0.
int SaturatedRound(Extended x) {
    if (std::isnan(x)) return 0;
    // Checked against the int bounds before the cast, so huge or infinite sizes clamp instead of
    // overflowing the conversion.
    const Extended r = Round(x);
    if (r >= static_cast<Extended>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= static_cast<Extended>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

// Ties go to even, so an exact multiple of the step lands one step lower when it is even.
Extended StepFactor(Extended f, int steps) {
    // For f = 1.5 and 16 steps, 24.5 rounds to 24, giving 23/16 = 1.4375; f = 1 gives 15/16,
    // raised to the floor of 1.
    return std::max((Round(steps * f + 0.5L) - 1) / steps, Extended(1));
}

void ScaleFont(QWidget* w) {
    QFont font = w->font();
    if (font.pixelSize() > 0) {
        // Pixel-sized fonts are scaled directly, and never below 1 pixel.
        font.setPixelSize(std::max(1, Scaled(font.pixelSize())));
    } else if (font.pointSizeF() > 0) {
        // Point sizes are held as design pixels at 96 per inch, so Qt's own density
        // conversion does not scale them a second time.
        const int points = Scaled(font.pointSizeF());
        font.setPixelSize(std::max(1, SaturatedRound(points * 96.0L / 72.0L)));
    }
    w->setFont(font);
}

bool IsOwnControl(const QWidget* w) {
    // Qt's inner parts of composite widgets are laid out by their owners, and the buttons of
    // a tool bar by the tool bar.
    if (w->isWindow()) return false;
    if (w->objectName().startsWith(QLatin1String("qt_"))) return false;
    return qobject_cast<const QToolBar*>(w->parentWidget()) == nullptr;
}

} // namespace

TDisplayScale ComputeDisplayScale(Extended pixelsPerInch, int overrideDigit, bool vistaOrLater) {
    Extended f = 1;
    // The screen density counts only when vistaOrLater holds, and never lowers the factor below 1.
    if (vistaOrLater && std::isfinite(pixelsPerInch)) f = std::max(pixelsPerInch / 96, f);
    // A digit d replaces the density entirely: digit 4 gives 1 + 4/8 = 1.5.
    if (overrideDigit >= 0 && overrideDigit <= 9) f = 1 + overrideDigit / Extended(8);
    return {StepFactor(f, 16), StepFactor(f, 8)};
}

int DisplayScaleOverrideDigit() {
    const QByteArray text = qgetenv("TARVIK_UISCALE");
    int digit = -1;
    // The largest digit anywhere in the text wins, so "25" gives 5; text without digits keeps -1,
    // which means no override.
    for (char c : text)
        if (c >= '0' && c <= '9') digit = std::max(digit, c - '0');
    return digit;
}

void SetDisplayScale(Extended scale, Extended scale8) {
    UIScale = scale;
    UIScale8 = scale8;
    SnapDistance = Scaled(16);
    // At scale 1.5 SnapDistance is 24 and PickRadius 576, PickDistance 12 and PickDistanceSquared
    // 144.
    PickRadius = SnapDistance * SnapDistance;
    PickDistance = Scaled(8);
    PickDistanceSquared = PickDistance * PickDistance;
}

void InitDisplayScale(QWidget* form) {
    const QScreen* monitor = form ? form->screen() : nullptr;
    if (!monitor) monitor = QGuiApplication::primaryScreen();
    // Without any screen the design density of 96 is used, which gives scale 1 unless an override
    // is set.
    const Extended ppi = monitor ? monitor->logicalDotsPerInch() : 96;
    const TDisplayScale s =
        ComputeDisplayScale(ppi, DisplayScaleOverrideDigit(), IsWindowsVistaOrLater());
    SetDisplayScale(s.scale, s.scale8);
}

int Scaled(Extended x) {
    return SaturatedRound(x * UIScale);
}

int Unscaled(Extended x) {
    return SaturatedRound(x / UIScale);
}

int ScaledImageSize(Extended x) {
    return SaturatedRound(x * UIScale8);
}

int ScaledPenWidth(float Scale, Extended Width) {
    // The width becomes a column index from 0, and widths below 1 fall to column 0.
    const int w = std::max(SaturatedRound(Width) - 1, 0);
    const float f = static_cast<float>(UIScale * Scale);
    // The combined factor counted in eighths above 1: at 1.25, s = 10 - 8 = 2, so width 4 reads
    // PenWidthTable[2][3], which is 5.
    const int s = SaturatedRound(8.0L * f) - 8;
    if (s >= 0 && s < 8 && w < 8) return PenWidthTable[s][w];
    // Factors below 1 or from 2 on, and widths above 8, are scaled by plain multiplication.
    return SaturatedRound(Width * f);
}

void ScaleFormControls(QWidget* Form) {
    if (!Form || Form->property(kScaledProperty).toBool()) return;
    // Set before the work is done, so a form is marked even when it has no controls to scale.
    Form->setProperty(kScaledProperty, true);
    const QList<QWidget*> controls = Form->findChildren<QWidget*>();
    for (QWidget* c : controls) {
        // Windows, Qt's inner widgets and tool bar buttons are skipped; the owners of the last two
        // lay them out.
        if (!IsOwnControl(c)) continue;
        const QRect g = c->geometry();
        // Position and size are scaled separately, so the gaps between controls grow with them.
        c->setGeometry(Scaled(g.x()), Scaled(g.y()), Scaled(g.width()), Scaled(g.height()));
        // Only fonts set on the control itself are scaled; inherited fonts follow their parent's.
        if (c->testAttribute(Qt::WA_SetFont)) ScaleFont(c);
        if (auto* bar = qobject_cast<QToolBar*>(c)) {
            const QSize icon = bar->iconSize();
            bar->setIconSize(QSize(Scaled(icon.width()), Scaled(icon.height())));
        }
        if (auto* button = qobject_cast<QAbstractButton*>(c)) ScaleSpeedButtonGlyph(button);
    }
    // The form's own size and font are scaled after its children are placed.
    Form->resize(Scaled(Form->width()), Scaled(Form->height()));
    if (Form->testAttribute(Qt::WA_SetFont)) ScaleFont(Form);
}

QImage ResampleBitmap(const QImage& Src) {
    if (Src.isNull()) return QImage();
    const QImage src = Src.convertToFormat(QImage::Format_RGB32);
    // The bottom-left pixel names the transparent colour; alpha is masked off for the comparisons.
    const QRgb transparent = src.pixel(0, src.height() - 1) & 0xFFFFFF;
    // k is the enlargement in eighths: at UIScale8 1.5, k = 12, and a 16-pixel glyph becomes 24
    // pixels.
    const int k = SaturatedRound(8 * UIScale8);
    const int dw = SaturatedRound(Extended(src.width()) * k / 8);
    const int dh = SaturatedRound(Extended(src.height()) * k / 8);
    // A null result means no usable size, as for a null source.
    if (k <= 0 || dw <= 0 || dh <= 0) return QImage();

    // The work raster: every source pixel as a k x k block, with a white margin of k.
    const int ww = src.width() * k + k;
    const int wh = src.height() * k + k;
    QImage work(ww, wh, QImage::Format_RGB32);
    work.fill(Qt::white);
    for (int y = 0; y < src.height(); ++y) {
        for (int x = 0; x < src.width(); ++x) {
            QRgb c = src.pixel(x, y) & 0xFFFFFF;
            // Transparent pixels become white, so their blend with neighbours goes toward white.
            if (c == transparent) c = 0xFFFFFF;
            for (int by = 0; by < k; ++by) {
                auto* line = reinterpret_cast<QRgb*>(work.scanLine(y * k + by));
                std::fill(line + x * k, line + x * k + k, c | 0xFF000000u);
            }
        }
    }

    QImage dest(dw, dh, QImage::Format_RGB32);
    for (int y = 0; y < dh; ++y) {
        for (int x = 0; x < dw; ++x) {
            long r = 0, g = 0, b = 0;
            int n = 0;
            // Each destination pixel averages one 8 x 8 window of the work raster; since each
            // source pixel fills k x k of it, the image grows by k / 8.
            for (int by = 8 * y; by < 8 * y + 8 && by < wh; ++by) {
                const auto* line = reinterpret_cast<const QRgb*>(work.constScanLine(by));
                for (int bx = 8 * x; bx < 8 * x + 8 && bx < ww; ++bx) {
                    r += qRed(line[bx]);
                    g += qGreen(line[bx]);
                    b += qBlue(line[bx]);
                    ++n;
                }
            }
            // n is 0 only when the window lies fully outside the raster; 1 keeps the division
            // defined.
            const Extended count = n > 0 ? n : 1;
            dest.setPixel(x, y,
                          qRgb(SaturatedRound(r / count), SaturatedRound(g / count),
                               SaturatedRound(b / count)));
        }
    }
    // The bottom-left pixel, which this function reads as the transparent colour, becomes white,
    // so white marks transparency in the result.
    dest.setPixel(0, dh - 1, qRgb(255, 255, 255));
    return dest;
}

void ResampleBitmap(TBitmap& Dest, const TBitmap& Src) {
    Dest.Assign(ResampleBitmap(Src.Image()));
}

void ScaleSpeedButtonGlyph(QAbstractButton* Button) {
    // At scale 1 the glyph keeps its original image and size.
    if (!Button || UIScale == 1 || Button->icon().isNull()) return;
    const QSize size = Button->iconSize();
    const QImage glyph = Button->icon().pixmap(size).toImage();
    if (glyph.isNull()) return;
    const QImage enlarged = ResampleBitmap(glyph);
    Button->setIcon(QIcon(QPixmap::fromImage(enlarged)));
    // The icon size grows by UIScale8, the same factor ResampleBitmap enlarged the glyph by.
    Button->setIconSize(QSize(ScaledImageSize(size.width()), ScaledImageSize(size.height())));
}

void ScaleImageList(QList<QImage>& List) {
    if (UIScale == 1) return;
    for (QImage& image : List) image = ResampleBitmap(image);
}

void ScaleImagePicture(QLabel* Image) {
    if (!Image || UIScale == 1) return;
    const QPixmap picture = Image->pixmap();
    if (picture.isNull()) return;
    // The label grows by the image factor to fit the resampled picture.
    Image->resize(ScaledImageSize(Image->width()), ScaledImageSize(Image->height()));
    Image->setPixmap(QPixmap::fromImage(ResampleBitmap(picture.toImage())));
}

int ImageListHeight() {
    return Scaled(18);
}

int FormulaTextSize() {
    return formulaTextSize;
}

int FormulaTextHeight() {
    // 10 % above the text size: size 12 gives 13.2, rounded to 13.
    return SaturatedRound(FormulaTextSize() * 1.1L);
}

void ApplyPresentationSizes() {
    // Presentation mode doubles the formula and script row sizes from their bases and the point
    // dialog size from 10.
    const int factor = PresentationMode ? 2 : 1;
    formulaTextSize = FormulaSizeBase * factor;
    ScriptRowTextSize = ScriptRowSizeBase * factor;
    PointDialogTextSize = 10 * factor;
}

void ResetTextSizes() {
    // The bases go back to 12 before the presentation factor is applied again.
    FormulaSizeBase = 12;
    ScriptRowSizeBase = 12;
    ApplyPresentationSizes();
}

int CurrentFontSize() {
    return currentFontSize;
}

void SetCurrentFontSize(int size) {
    currentFontSize = size;
}

int TextWidthAt(const QString& S, const TFont& Font) {
    // A magnification below 1 is treated as 1.
    const int mag = std::max(PrintMagnification, 1);
    TCanvas& canvas = MeasureBitmap.Canvas();
    canvas.Font = Font;
    // At magnification 1 the font is measured as it is: going through whole points would
    // change pixel heights such as 18 (13.5 points) to 19.
    if (mag == 1) return canvas.TextWidth(S);
    // Measured at the size divided by the magnification, then scaled back up, so the width follows
    // the smaller font's metrics.
    canvas.Font.SetSize(Font.Size() / mag);
    return canvas.TextWidth(S) * mag;
}

int TextHeightAt(const QString& S, const TFont& Font) {
    TCanvas& canvas = MeasureBitmap.Canvas();
    canvas.Font = Font;
    return canvas.TextHeight(S);
}

int TaskbarHeight() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Without a primary screen a scaled guess of 100 is returned.
    if (!primary) return Scaled(100);
    // The difference between the full and available screen heights, which also counts any other
    // reserved strips.
    return primary->geometry().height() - primary->availableGeometry().height();
}

void PlaceFormAt(QWidget* Form, const QWidget* Ref, QPoint Offset) {
    if (!Form) return;
    const QPoint origin = Ref ? Ref->pos() : QPoint(0, 0);
    // Both coordinates are clamped to 0, so the form never starts left of or above the screen
    // origin.
    Form->move(std::max(origin.x() + Offset.x(), 0), std::max(origin.y() + Offset.y(), 0));
}
