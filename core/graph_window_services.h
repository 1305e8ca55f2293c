// What the kernel uses of the graph window. The window fills the table when it is created;
// until then every entry is harmless.
#pragma once

#include "core/service_types.h"
#include "core/tvalue.h"

#include <QString>

#include <functional>

struct GraphWindowServices {
    // Sizes the drawing surface and the layer bitmaps to the view of MainScale.
    std::function<void()> GResize = [] {};
    // Copies the bitmap into the window's backup image (the free-hand eraser restores from it).
    std::function<void(const TBitmap&)> ImageBackup = [](const TBitmap&) {};
    // Work bitmap used while the background picture is laid under the graph; may be null.
    std::function<TBitmap*()> Imgbackup2 = [] { return static_cast<TBitmap*>(nullptr); };
    // The background picture, null when there is none.
    std::function<const TShownPicture*()> BackgroundPicture = [] {
        return static_cast<const TShownPicture*>(nullptr);
    };
    // The pointer position in world coordinates (the formula token mousePos).
    std::function<TValue()> MouseIsV = [] { return TValue{2, 0, 0, true}; };
    // Free-hand strokes: none stored, and drawing all of them onto a canvas.
    std::function<bool()> FreePenEmpty = [] { return true; };
    std::function<void(TCanvas&)> FreePenDrawAll = [](TCanvas&) {};
    // Window caption (progress texts are appended and restored; printing uses it as job title).
    std::function<QString()> GetCaption = [] { return QString(); };
    std::function<void(const QString&)> SetCaption = [](const QString&) {};
    // View-history tool buttons.
    std::function<void(bool)> SetViewUndoEnabled = [](bool) {};
    std::function<void(bool)> SetViewRedoEnabled = [](bool) {};
    // Height of the work area of the window's monitor; -1 while the graph window does not exist.
    std::function<int()> MonitorWorkAreaHeight = [] { return -1; };
    // Window height minus client height (caption and frame).
    std::function<int()> NonClientHeight = [] { return 0; };
    // Heights of the tool palette and the status bar, subtracted when the view height is capped.
    std::function<int()> PaletteHeight = [] { return 0; };
    std::function<int()> StatusBarHeight = [] { return 0; };
    // Shows layer 0 on screen.
    std::function<void()> Repaint = [] {};
    // The canvas of the paint box's screen image, where hover marks are drawn in XOR; null while
    // there is no window. The window shows the image again after its pointer handler.
    std::function<TCanvas*()> PaintBoxCanvas = [] { return static_cast<TCanvas*>(nullptr); };
    // The axis (250 or 251) under the pointer while the first vertices of a connected figure are
    // picked (modes 4 and 5, fewer than two vertices): its whole line is the hover mark. 0 else.
    std::function<int()> VertexPickAxis = [] { return 0; };

    // State the kernel reads or writes directly.
    bool NowMouseDown = false; // a mouse button is down on the graph
    bool DragFirst = false;    // no drag step since it went down
    bool sbYvalueDown = false; // value line switched on
    bool sbIvalueDown = false; // integral shading switched on
    QString AreaStringX;       // view-range texts of the status bar
    QString AreaStringY;
};

// The one table, standing for the graph window GraphAreaForm.
GraphWindowServices& GraphAreaForm();
