// The graph window's interaction modes. The numbers are the ones the modes always had (2 and 3
// are not used); other windows keep a mode to restore later, never its number.
#pragma once

enum class TGraphMode : int {
    Normal = 0,       // hover, pick, drag
    Zoom = 1,         // the zoom tool
    PickFigure = 4,   // picking the vertices of a new connected figure
    FigureDialog = 5, // the connected-figure dialog is open; clicked points go into it
    FreePen = 6,      // free-hand pen
    Plot = 7,         // plotting points by click
};

// The two modes in which clicked points become vertices of a connected figure.
constexpr bool IsFigureMode(TGraphMode mode) {
    return mode == TGraphMode::PickFigure || mode == TGraphMode::FigureDialog;
}

// Modes in which the data panel and the palette are locked while points are picked or placed.
constexpr bool IsLockedMode(TGraphMode mode) {
    return IsFigureMode(mode) || mode == TGraphMode::Plot;
}
