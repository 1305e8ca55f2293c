// A 400 x 400 view of -10..10 on both axes (20 pixels a unit, world (0, 0) at pixel
// (200, 200)), empty point slots and an empty figure list, for the connected-figure tests.
#pragma once

#include "coords/scale.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/value_modes.h"
#include "render/module_init.h"
#include "render/segment_list.h"
#include "tests/render/label_test_support.h"

#include <initializer_list>
#include <tuple>

class SegmentFigures : public LabelRenderTest {
protected:
    static constexpr int kSize = 400;

    void SetUp() override {
        LabelRenderTest::SetUp();
        InitScale();
        for (ScaleSubT* a : {&MainScale->x, &MainScale->y}) {
            a->VLow = 0;
            a->VHigh = kSize;
            a->SetArea(-10, 10);
            a->SetRatio();
            a->AxesVisible = true;
        }
        saved_ = {SegmentShowSync, DraggableView, AimgOfPaint, AreaMode};
        SegmentShowSync = false;
        DraggableView = false;
        AimgOfPaint = false;
        AreaMode = 1;
        Segments.Init();
        Segments.SPvalue = TPntValue{};
    }
    void TearDown() override {
        std::tie(SegmentShowSync, DraggableView, AimgOfPaint, AreaMode) = saved_;
        for (int i = 1; i <= 22; ++i) PntFunctions[i] = TPointFunction{};
        Segments.Init();
        Segments.SPvalue = TPntValue{};
        MainScale->Pntvalue = TPntValue{};
        LabelRenderTest::TearDown();
    }

    // Point slot i of the given kind at (x, y), visible, in the figures' point values.
    static void Slot(int i, std::uint8_t kind, Extended x, Extended y) {
        PntFunctions[i].kind = kind;
        PntFunctions[i].visible = true;
        TPointValue& v = Segments.SPvalue[i];
        v = TPointValue{};
        v.kind = kind;
        v.pxv = x;
        v.Pyv = y;
    }
    static void Point(int i, Extended x, Extended y) { Slot(i, pkPoint, x, y); }

    // A new figure of the given type through the vertices; its number.
    static int Figure(std::uint8_t type, std::initializer_list<int> vertices) {
        Segments.AddItem();
        const int n = Segments.lastSegmentNo();
        Tsegment& s = Segments.PItem->Data[n];
        s.SegType = type;
        int k = 1;
        for (int v : vertices) s.vertex[k++] = static_cast<std::uint8_t>(v);
        return n;
    }

    struct Geometry {
        bool ok = false;
        int count = 0;
        TDrawPoints P;
        TDrawPointsE E;
        Extended rr = 0;
    };
    static Geometry GeometryOf(int item) {
        Geometry g;
        g.ok = Segments.GetEndPointPos(*MainScale, item, g.count, g.P, g.E, g.rr);
        return g;
    }

private:
    std::tuple<bool, bool, bool, std::uint8_t> saved_;
};
