// The graph window made over the recording service fakes, with its calls into the data panel,
// the dialogs and the keypad and its pointer handler sets recorded by name; pointer and key
// events are sent as the application would send them.
#pragma once

#include "app/module_order.h"
#include "coords/scale.h"
#include "core/document_options.h"
#include "core/layer_images.h"
#include "graphwindow/graph_area_form.h"
#include "graphwindow/paint_box.h"
#include "platform/input_state.h"
#include "platform/settings_store.h"
#include "tests/support/recording_services.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Each test gets a fresh graph window over new recording services and settings held in memory; the
// window's calls and pointer handlers are only recorded once a test calls RecordCalls or
// RecordHandlers.
class GraphModes : public ::testing::Test {
protected:
    // The settings store is swapped in before the modules start, and the services before the form
    // is built, so the form is made over the fakes.
    void SetUp() override {
        SetSettingsStore(std::make_unique<MemorySettingsStore>());
        InitializeModules();
        services.emplace();
        form = std::make_unique<TGraphAreaForm>();
        form->Layout().GResize();
        AreaRectify = false;
        // Every test starts from the same world square, -5 to 5 on both axes, with AreaRectify
        // switched off just before.
        MainScale->SetArea(LImage, -5, -5, 5, 5, true);
    }
    // Teardown runs in reverse order: pending input state is cleared, and the form goes before the
    // services it was built over; the modules are then initialized again, as in SetUp.
    void TearDown() override {
        ClearInputState();
        form.reset();
        services.reset();
        InitializeModules();
    }

    // Every call into the data panel, the dialogs and the keypad is recorded by name.
    void RecordCalls() {
        GraphWindowCalls& c = form->Links().Calls;
        // rec turns a name into a call that pushes that name, copied into the closure, each time
        // the window invokes it.
        auto rec = [this](std::string name) { return [this, name] { calls.push_back(name); }; };
        c.Enable = rec("Enable");
        // The origin argument is kept apart, so a test can tell Disable(true) from a plain
        // Disable.
        c.Disable = [this](bool origin) { calls.push_back(origin ? "Disable(true)" : "Disable"); };
        c.SetPlotDown = [this](bool d) { calls.push_back(d ? "PlotDown" : "PlotUp"); };
        c.SetSegmentDown = [this](bool d) { calls.push_back(d ? "SegmentDown" : "SegmentUp"); };
        c.PlotClick = [this](bool d) { calls.push_back(d ? "PlotClick(down)" : "PlotClick(up)"); };
        c.SegmentClick = rec("SegmentClick");
        c.ShowSegmentPanel = rec("ShowSegmentPanel");
        c.PanelKeyDown = [this](int key, Qt::KeyboardModifiers) {
            calls.push_back("PanelKeyDown " + std::to_string(key));
        };
        c.Undo = rec("Undo");
        c.Redo = rec("Redo");
        c.Save = rec("Save");
        c.Open = rec("Open");
        c.Print = rec("Print");
        c.CopyGraph = rec("CopyGraph");
        c.CopyFlash = [this](int mode) { calls.push_back("CopyFlash " + std::to_string(mode)); };
        c.Options = rec("Options");
        // The window asks this at call time, so a test sets segmentDialog to make the window see
        // an open connected-figure dialog.
        c.SegmentDialogExists = [this] { return segmentDialog; };
        c.CancelSegmentDialog = rec("CancelSegmentDialog");
        c.OpenPointProperty = [this](int n) { calls.push_back("Point " + std::to_string(n)); };
        c.OpenSegmentProperty = [this](int n) { calls.push_back("Segment " + std::to_string(n)); };
        c.OpenFunctionProperty = [this](int n) {
            calls.push_back("Function " + std::to_string(n));
        };
        c.OpenRelationProperty = [this](int n) {
            calls.push_back("Relation " + std::to_string(n));
        };
        c.PrintDialog = rec("PrintDialog");
    }
    // Each handler set records its name when a button goes down on the drawing area.
    void RecordHandlers() {
        // Each recorder ignores the event and logs only which handler set was reached.
        auto down = [this](std::string name) {
            return [this, name](QMouseEvent&) { pointer.push_back(name); };
        };
        form->Pointer().PointerSets.Normal.MouseDown = down("normal down");
        form->Pointer().PointerSets.Normal.MouseUp = down("normal up");
        form->Pointer().PointerSets.Zoom.MouseDown = down("zoom down");
        form->Pointer().PointerSets.FreePen.MouseDown = down("pen down");
        form->Pointer().PointerSets.Click = down("click");
    }
    // A press and then a release at (20, 20) in the drawing area's own coordinates; the release
    // reports no buttons held, as none are after it.
    void Click(Qt::MouseButton button = Qt::LeftButton) {
        const QPointF at(20, 20);
        QMouseEvent press(QEvent::MouseButtonPress, at, form->Area().GPaint->mapToGlobal(at), button,
                          button, Qt::NoModifier);
        QCoreApplication::sendEvent(form->Area().GPaint, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, form->Area().GPaint->mapToGlobal(at),
                            button, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form->Area().GPaint, &release);
    }
    // Sends a key to a control of the window (the window sees it first).
    void Key(QEvent::Type type, int key, Qt::KeyboardModifiers mods, bool repeat = false) {
        // The repeat flag lets a test mimic a held key, which arrives as release and press pairs
        // marked as repeats.
        QKeyEvent e(type, key, mods, QString(), repeat);
        QCoreApplication::sendEvent(form->Palette().sbSquare, &e);
    }
    // Only exact names count, so "PanelKeyDown 5" is not counted under "PanelKeyDown".
    int Count(const std::string& name) const {
        return int(std::count(calls.begin(), calls.end(), name));
    }

    // Kept optional so the services can be made after the settings store and dropped after the
    // form.
    std::optional<RecordingServices> services;
    std::unique_ptr<TGraphAreaForm> form;
    std::vector<std::string> calls;
    std::vector<std::string> pointer;
    bool segmentDialog = false;
};
