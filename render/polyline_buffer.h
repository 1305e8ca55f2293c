// The one buffer through which explicit functions, relation lines and loci reach the canvases:
// it collects a curve piece in output pixels and draws it with one polyline call (and, for loci,
// one filled polygon) on the graph canvas and, when asked, on the after-image canvas.
#pragma once

#include "core/plane_types.h"
#include "platform/canvas.h"

#include <cstddef>
#include <cstdint>

class TVPolyLine {
public:
    // DrawMode bits.
    static constexpr std::uint8_t Stroke = 1;
    static constexpr std::uint8_t Fill = 2;
    // FigType: how a fill is closed.
    static constexpr std::uint8_t CloseNone = 0;
    static constexpr std::uint8_t CloseToPoint = 1;  // to (xo, yo)
    static constexpr std::uint8_t CloseToRow = 2;    // to the horizontal line y = yo
    static constexpr std::uint8_t CloseToColumn = 3; // to the vertical line x = xo

    TVPolyLine();

    // Empties the buffer (without drawing it) and sets the targets and the drawing mode.
    // Acanvas may be null when AIon1 is off.
    void Init(TCanvas* GCanvas, TCanvas* Acanvas, bool AIon1, bool AimageOnly,
              std::uint8_t DrawMode1, std::uint8_t Ftype, int x0, int y0);
    // Appends a point; the buffer grows as needed, so a piece is never cut.
    void Lineto(int px, int py) { Larray.push_back(TPoint{px, py}); }
    // Draws the piece so far and starts a new one at the point.
    void Moveto(int px, int py);
    // Draws the buffered piece (nothing for fewer than two points) and empties the buffer.
    // Callers set the pens and brushes of both canvases first.
    void SendData();

    std::size_t LPt() const { return Larray.size(); }

private:
    TCanvas* GImagecanvas = nullptr;
    TCanvas* AImagecanvas = nullptr;
    // The points of the piece; its capacity is kept between pieces, so drawing allocates
    // nothing once the longest piece has been seen.
    Tpolyline Larray;
    bool AIOn = false;
    bool AIonly = false;
    std::uint8_t DrawMode = Stroke;
    std::uint8_t FigType = CloseNone;
    int xo = 0;
    int yo = 0;

    void DrawBufferedLine(TCanvas& canvas);
};

// The renderer's one polyline buffer.
extern TVPolyLine PolyLineBuffer;
