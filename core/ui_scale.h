// UI magnification by monitor density: every design size (96 pixels per inch) passes through
// these factors, and pictures are enlarged by pixel replication and averaging.
#pragma once

#include "core/numeric.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

#include <array>
#include <cstdint>

class QAbstractButton;
class TBitmap;
struct TFont;
class QLabel;
class QWidget;

extern Extended UIScale;  // factor in steps of 1/16, at least 1
extern Extended UIScale8; // factor in steps of 1/8 for pictures, at least 1

// Scaled pen widths: row s for the factor 1 + s/8, column w for the design width w + 1.
extern const std::array<std::array<std::uint8_t, 8>, 8> PenWidthTable;

extern int SnapDistance; // Scaled(16): pick and snap distance of the hit tests and drag snapping
extern int PickRadius;   // SnapDistance squared
// The graph window's own, shorter pick distance (Scaled(8)) and its square.
extern int PickDistance;
extern int PickDistanceSquared;

extern int FormulaSizeBase;     // base text size of formula display
extern int ScriptRowSizeBase;   // base text size of the data panel's script rows
extern int ScriptRowTextSize;   // text size in effect of the script rows
extern int PointDialogTextSize; // text size of the point dialog's controls

struct TDisplayScale {
    Extended scale;  // UIScale
    Extended scale8; // UIScale8
};

// The two factors for a monitor density. `overrideDigit` is the highest digit asked for at
// start-up (0..9), or -1 when none; it forces the factor 1 + digit/8 on any monitor.
TDisplayScale ComputeDisplayScale(Extended pixelsPerInch, int overrideDigit, bool vistaOrLater);

// The start-up override: the highest digit in the environment variable TARVIK_UISCALE, or -1.
int DisplayScaleOverrideDigit();

// Sets both factors and the pick distances that follow from them.
void SetDisplayScale(Extended scale, Extended scale8);

// Chooses the factors from the density of the monitor that shows `form` (or the override).
// Called once by the graph window's creation, before any form scales itself.
void InitDisplayScale(QWidget* form);

int Scaled(Extended x);
int Unscaled(Extended x);
int ScaledImageSize(Extended x);
int ScaledPenWidth(float Scale, Extended Width);

// Scales the geometry and explicitly set fonts of every control of the form, then the form's
// client size and font. A form is scaled only once, however often this is called.
void ScaleFormControls(QWidget* Form);

// Enlarges Src by UIScale8: every pixel becomes a k x k block (k = 8 * UIScale8), the result
// is averaged over 8 x 8 blocks. Src's bottom-left colour is transparent and becomes white;
// the result's bottom-left pixel is white, so white is the transparent colour of the glyph.
QImage ResampleBitmap(const QImage& Src);
void ResampleBitmap(TBitmap& Dest, const TBitmap& Src);

// Enlarges a button's icon to the scaled image size (nothing at factor 1 or without an icon).
void ScaleSpeedButtonGlyph(QAbstractButton* Button);
// Resamples every image of a list of equal-sized images (nothing at factor 1).
void ScaleImageList(QList<QImage>& List);
// Enlarges a picture control and its picture (nothing at factor 1 or without a picture).
void ScaleImagePicture(QLabel* Image);

int ImageListHeight();

// Text sizes that presentation mode doubles.
int FormulaTextSize();
int FormulaTextHeight();
void ApplyPresentationSizes();
void ResetTextSizes();

// The label font size in effect, set by the renderer's font-size routine.
int CurrentFontSize();
void SetCurrentFontSize(int size);

// The bitmap whose canvas measures text.
extern TBitmap MeasureBitmap;
// Text extent at the print magnification: measured with the font's size divided by
// PrintMagnification and multiplied back, so text scales like the rest of the drawing.
int TextWidthAt(const QString& S, const TFont& Font);
int TextHeightAt(const QString& S, const TFont& Font);

// Primary monitor height minus its work-area height; Scaled(100) when there is no monitor.
int TaskbarHeight();

// Places Form at Ref's position plus Offset, never left of or above the screen origin.
void PlaceFormAt(QWidget* Form, const QWidget* Ref, QPoint Offset);
