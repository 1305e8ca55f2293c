// A connected figure: the points it runs through and how it is drawn.
#pragma once

#include "core/bounded_array.h"

#include <QString>

#include <cstdint>

// Vertex numbers: 1..22 point slots, XAxisVertex, YAxisVertex; 0 ends the list.
constexpr std::uint8_t XAxisVertex = 250;
constexpr std::uint8_t YAxisVertex = 251;

// Entries 1..22 are examined by the lookups; entry 23 keeps a full list terminated.
using Tvertex = BoundedArray<std::uint8_t, 1, 23>;

struct Tsegment {
    std::uint8_t SegType = 0; // figure kind
    Tvertex vertex;           // point numbers in order
    std::uint8_t Lwidth = 0, Lstyle = 0;
    bool AImage = false, LabelAimage = false;
    std::int32_t Colorno = 0;  // line colour
    std::int32_t DcolorNo = 0; // fill colour
    std::uint8_t PtnNo = 0, LabelPos = 0;
    bool canDrag = false, visible = false;
    QString Caption;

    bool operator==(const Tsegment&) const = default;
};

constexpr int MaxSegments = 30;

struct TSegmentData {
    BoundedArray<Tsegment, 0, MaxSegments> Data;
    std::int32_t lastno = 0; // figures in use, at most MaxSegments
};

// The document's connected figures 1..lastno; the renderer's figure list works on this table.
extern TSegmentData SegmentItems;
