// A document for relation drawing tests: the engine's tables, an empty document, MainScale over
// a view of W x H pixels, relations compiled from their text, and pictures saved beside the
// test program.
#pragma once

#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/layer_images.h"
#include "core/start_globals.h"
#include "engine/lexer.h"
#include "engine/relation_compiler.h"
#include "platform/bitmap.h"
#include "render/change_tracking.h"
#include "render/draw_cancel.h"
#include "coords/scale.h"
#include "tests/engine/engine_setup.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

class RelationTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartEvaluationTest();
        if (!MainScale) MainScale = new ScaleT;
        savedX_ = MainScale->x;
        savedY_ = MainScale->y;
        savedScanWidth_ = ScanWidth;
        View(400, 400, -5, 5, -5, 5);
        ClearDrawCancel();
        ClearChangeFlags();
    }

    void TearDown() override {
        ClearAllObjects();
        ResetParameters();
        DragPointNo = -1;
        ScanWidth = savedScanWidth_;
        PrintMagnification = 1;
        ClearDrawCancel();
        ClearChangeFlags();
        MainScale->x = savedX_;
        MainScale->y = savedY_;
        MainScale->SetXvalue();
    }

    // Columns 0..w and rows 0..h showing xl..xh and yl..yh.
    static void View(int w, int h, Extended xl, Extended xh, Extended yl, Extended yh) {
        SetAxis(MainScale->x, 'x', w, xl, xh);
        SetAxis(MainScale->y, 'y', h, yl, yh);
        MainScale->SetXvalue();
    }

    static void SetAxis(ScaleSubT& axis, char letter, int pixels, Extended lo, Extended hi) {
        axis.Identity = QChar(letter);
        axis.VLow = 0;
        axis.VHigh = pixels;
        axis.SetArea(lo, hi);
        axis.SetRatio();
    }

    // A visible relation compiled from its text.
    static TEquationFunction Relation(const char* text, TColor colour = clBlack) {
        TEquationFunction E;
        E.LocusPointchar = QChar('X');
        std::u16string t = QString::fromUtf8(text).toStdU16String(), tokens;
        NormalizeFormulaText(t, tokens);
        E.equationO.TextType = QString::fromStdU16String(t);
        E.equationO.DispType = tokens;
        EXPECT_TRUE(CompileEquation(E)) << text;
        E.Colorno = colour;
        E.visible = true;
        E.Lstyle = 1; // solid
        E.Lwidth = 1;
        return E;
    }

    // A white bitmap covering the view.
    static void Blank(TBitmap& b) {
        b.SetSize(MainScale->x.VHigh + 1, MainScale->y.VHigh + 1);
        b.Fill(clWhite);
    }

    static bool Inked(const TBitmap& b, int x, int y) {
        return (b.Image().pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    }

    // Inked pixels within r pixels of (x, y).
    static int InkNear(const TBitmap& b, int x, int y, int r) {
        int n = 0;
        for (int j = std::max(0, y - r); j <= std::min(b.Height() - 1, y + r); ++j)
            for (int i = std::max(0, x - r); i <= std::min(b.Width() - 1, x + r); ++i)
                n += Inked(b, i, j);
        return n;
    }

    static int InkCount(const TBitmap& b) { return InkNear(b, 0, 0, b.Width() + b.Height()); }

    static void Save(const TBitmap& b, const QString& name) {
        const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(name);
        EXPECT_TRUE(b.Image().save(path)) << path.toStdString();
    }

private:
    ScaleSubT savedX_;
    ScaleSubT savedY_;
    std::uint8_t savedScanWidth_ = 4;
};
