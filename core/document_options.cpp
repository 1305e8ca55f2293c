/*
 * Defines the document's option globals with their start-up values, and AllowedScanWidth, which
 * maps any integer to a scan width that the relation scan accepts.
 */
#include "core/document_options.h"

bool VectorOn = false;
bool LiveDrag = true;
bool AimgOfPaint = false;
bool AimgOnMouseup = false;
bool DraggableView = false;
bool ShowProperty = false;
bool SegmentShowSync = false;
bool AreaFixed = false;
bool AreaRectify = true;
std::uint8_t DrawMode = 1;
bool capStyle = false;
std::uint8_t circleMode = 1;
std::uint8_t ThetaMode = 1;
std::uint8_t AxisType = 0;
std::uint8_t ScanWidth = 4;
bool DegreeFont = false;
bool iFont = false;
bool AddDegreeLetter[2] = {false, false};
bool CanAImg = true;
std::uint8_t AfterImageColorNo = 2;
std::uint8_t MarkerColorNo = 0;
std::uint8_t MarkerSize = 3;
std::int32_t MacroDepth = 0;
std::uint8_t PrintOption = 0;
std::int32_t RepeatIntervalBase = 80;
std::int32_t RepeatDelay = 500;
std::int32_t RepeatInterval = 80;
std::int32_t BackColor = 0xFFFFFF;
std::int32_t FontSize = 15;
std::int32_t MarkSize = 32;
std::int32_t MeshWidth = 1;
bool BackgroundOn = false;
std::int32_t BGMode = 1;
bool BGStretch = true;
std::uint8_t StickerStyle = 3;
// 0xFF0000 is blue in the 0x00BBGGRR order, the same as the reset's Blue.
std::int32_t StickerColor = 0xFF0000;
std::uint8_t StickerSize = 12;
std::uint8_t StickerBGColorNo = 0;
std::int32_t MeshColorNo = 0;
bool InvertDisplay = false;
bool ProjectModified = false;

std::uint8_t AllowedScanWidth(int v) {
    // The thresholds lie between the allowed widths: zero and negatives give 1, 2 and 3 give 2, 4
    // to 6 give 4, and 7 or more give 8.
    if (v <= 1) return 1;
    if (v <= 3) return 2;
    if (v <= 6) return 4;
    return 8;
}
