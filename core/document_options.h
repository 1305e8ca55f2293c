// The document's option globals, read everywhere (value library, renderer, windows). Their
// meaning is given where they are used; ResetDocumentOptions gives them their new-document values.
#pragma once

// The modes that the value library reads are options too.
#include "core/value_modes.h"

#include <cstdint>

extern bool VectorOn; // the point dialog shows a point as one expression
extern bool LiveDrag;
extern bool AimgOfPaint;
extern bool AimgOnMouseup;
extern bool DraggableView; // draggable figures are drawn with a frame
extern bool ShowProperty;
extern bool SegmentShowSync;
extern bool AreaFixed; // resizing keeps the world window
extern bool AreaRectify;
extern std::uint8_t DrawMode;
extern bool capStyle;
extern std::uint8_t circleMode; // 1 allows a negative radius, 2 does not
extern std::uint8_t ThetaMode;
extern std::uint8_t AxisType; // 1 polar, 0 cartesian
extern std::uint8_t ScanWidth; // relation scan density: every 1st, 2nd, 4th or 8th pixel
extern bool DegreeFont;
extern bool iFont;
// Tick labels: a degree sign after the x values in degree mode, an i after the y values in
// complex mode.
extern bool AddDegreeLetter[2];
extern bool CanAImg; // after-images are recorded
extern std::uint8_t AfterImageColorNo;
extern std::uint8_t MarkerColorNo; // the free pen's colour number and width
extern std::uint8_t MarkerSize;
extern std::int32_t MacroDepth; // subs on the running script call chain; 0 when none runs
extern std::uint8_t PrintOption;
extern std::int32_t RepeatIntervalBase; // parameter auto-repeat, milliseconds
extern std::int32_t RepeatDelay;
extern std::int32_t RepeatInterval;
extern std::int32_t BackColor; // 0x00BBGGRR
extern std::int32_t FontSize;
extern std::int32_t MarkSize;
extern std::int32_t MeshWidth;
extern bool BackgroundOn;
extern std::int32_t BGMode; // background stretch: 1 fit the width, 2 the height, 3 fill
extern bool BGStretch;      // the background picture is stretched by BGMode
extern std::uint8_t StickerStyle;
extern std::int32_t StickerColor;
extern std::uint8_t StickerSize;
extern std::uint8_t StickerBGColorNo;
extern std::int32_t MeshColorNo;
extern bool InvertDisplay;   // the graph is shown inverted
extern bool ProjectModified; // the document changed since the last save

// The allowed ScanWidth nearest to v (1, 2, 4 or 8; a tie goes to the smaller): what readers of
// settings and files store, so that no other value reaches the relation scan.
std::uint8_t AllowedScanWidth(int v);
