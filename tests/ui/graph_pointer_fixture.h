// A graph window over a 401 x 401 pixel view of -10..10 with the recording service fakes, the
// real project text for undo, fake point rows, and pointer events sent to its drawing area.
#pragma once

#include "app/module_order.h"
#include "coords/scale.h"
#include "core/data_panel_services.h"
#include "core/document_options.h"
#include "core/document_reset.h"
#include "core/document_tables.h"
#include "core/graph_window_services.h"
#include "core/layer_images.h"
#include "core/macro_store.h"
#include "core/object_lookup.h"
#include "core/point_records.h"
#include "core/template_records.h"
#include "document/document_history.h"
#include "engine/compile_entry.h"
#include "engine/lexer.h"
#include "engine/relation_compiler.h"
#include "engine/token_table.h"
#include "graphwindow/graph_area_form.h"
#include "graphwindow/paint_box.h"
#include "platform/bitmap.h"
#include "platform/cursors.h"
#include "render/change_tracking.h"
#include "render/coordinate_text.h"
#include "render/segment_list.h"
#include "render/set_scales.h"
#include "script/macro_compile.h"
#include "tests/support/recording_services.h"
#include "tests/ui/drag_document.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

// 401 x 401 pixels over -10..10: 20 pixels a unit, world (0, 0) at pixel (200, 200).
class GraphPointerTest : public ::testing::Test, public DragDocument {
protected:
    void SetUp() override {
        InitializeModules();
        ClearAllObjects();
        Segments.Init();
        DragSnapped = false;
        services.emplace();
        MainConsole().TrySetParam = [this](int i, Extended v) {
            services->calls.push_back("TrySetParam");
            Parameters[i].value = v;
            return true;
        };
        form = std::make_unique<TGraphAreaForm>();
        MainScale->x.VHigh = MainScale->y.VHigh = 400;
        form->Layout().GResize();
        AreaRectify = false;
        MainScale->SetArea(LImage, -10, -10, 10, 10, true);
        form->Links().DataPanel.ShowPntRowText = [this](int n) { typeset.push_back(n); };
        rowImage.SetSize(200, 30);
        form->Links().DataPanel.PntRowImage = [this](int) { return &rowImage; };
        form->Links().DataPanel.PntRowImageChanged = [this](int n) { live.push_back(n); };
        form->show();
    }
    void TearDown() override {
        DragSnapped = false;
        form.reset();
        services.reset();
        MacroCommands.Init();
        ProjectModified = false;
        InitializeModules();
    }

    int Redraws() const {
        return int(std::count(services->calls.begin(), services->calls.end(), "SavebmpMovie"));
    }
    // One compiled sub that runs after a mouse-up on the graph; each run adds 1 to q.
    static constexpr int ParamQ = 8;
    static void MouseUpScript() {
        ASSERT_TRUE(CompileMacroText({"#// up", "#q := q + 1"}));
        MacroCommands.block[0]->OnmouseupExec = true;
        Parameters[ParamQ].value = 0;
    }
    static int MouseUpRuns() { return int(Parameters[ParamQ].value); }
    int Calls(const std::string& name) const {
        return int(std::count(services->calls.begin(), services->calls.end(), name));
    }
    // The pointer moves to pixel p; with a button held it drags.
    void Move(QPoint p, Qt::KeyboardModifiers keys = {}) {
        QMouseEvent e(QEvent::MouseMove, p, form->Area().GPaint->mapToGlobal(p), Qt::NoButton, held,
                      keys);
        QApplication::sendEvent(form->Area().GPaint, &e);
    }
    void Press(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers keys = {}) {
        held |= b;
        QTest::mousePress(form->Area().GPaint, b, keys, p);
    }
    // The platform moves the pointer to p first when it is elsewhere, with the same keys.
    void Release(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers keys = {}) {
        held &= ~b;
        QTest::mouseRelease(form->Area().GPaint, b, keys, p);
    }

    std::optional<RecordingServices> services;
    std::unique_ptr<TGraphAreaForm> form;
    TBitmap rowImage;
    std::vector<int> typeset, live;
    Qt::MouseButtons held;
};
