// Stickers in the program's windows: a sticker over the graph is rendered again by the redraw
// that changes a value it shows, and a docked sticker stacks in the data panel's notes panel.
#include "app/module_order.h"
#include "coords/scale.h"
#include "core/document_notice.h"
#include "core/document_tables.h"
#include "core/layer_images.h"
#include "core/notes_services.h"
#include "core/start_globals.h"
#include "core/ui_scale.h"
#include "datapanel/main_console.h"
#include "document/panel_state.h"
#include "engine/token_codes.h"
#include "graphwindow/graph_area_form.h"
#include "graphwindow/paint_box.h"
#include "graphwindow/sticker_images.h"
#include "platform/settings_store.h"
#include "render/change_tracking.h"
#include "render/set_scales.h"
#include "tests/support/recording_services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <gtest/gtest.h>

#include <optional>

namespace {

class StickerWindows : public ::testing::Test {
protected:
    void SetUp() override {
        // A memory store keeps the initialisation from reading a settings file; TearDown installs
        // a fresh one again so later tests start from defaults.
        SetSettingsStore(std::make_unique<MemorySettingsStore>());
        InitializeModules();
        // The services exist before the windows and are reset after them in TearDown; the console
        // gets the graph form, so it is destroyed first.
        services.emplace();
        graph = std::make_unique<TGraphAreaForm>();
        console = std::make_unique<TMainConsole>(graph.get());
        StartingUp = false;
    }
    void TearDown() override {
        console.reset();
        graph.reset();
        services.reset();
        SetSettingsStore(std::make_unique<MemorySettingsStore>());
        InitializeModules();
    }
    std::optional<RecordingServices> services;
    std::unique_ptr<TGraphAreaForm> graph;
    std::unique_ptr<TMainConsole> console;
};

TEST_F(StickerWindows, AShownValueIsRenderedAgainByTheRedrawThatChangesIt) {
    // Going from 2 to 123456 adds digits to the text "a = 2", so the re-rendered picture must be
    // wider.
    Parameters[1].value = 2;
    MemoLines = QStringList{"a = !{a}", "", "", "docked note"};
    PanelState.StickerDocked[1] = false;
    PanelState.StickerLeft[1] = 40;
    PanelState.StickerTop[1] = 30;
    PanelState.StickerDocked[2] = true;
    NotifyDocument(TDocumentChange::NotesRead);
    Notes().RefreshStickers(true);
    const TMemoImageList memo = graph->Stickers().MemoList();
    // copy() keeps the old pixels, because Image() returns a reference whose contents the redraw
    // replaces.
    const QImage before = memo[1]->Picture.Image().copy();

    Parameters[1].value = 123456;
    // The name a and the values are marked changed before the redraw, which then renders sticker 1
    // again.
    MarkNamesChanged(std::u16string{tk::a});
    MarkValuesChanged();
    SetScales(*MainScale, LImage);
    const QImage& after = memo[1]->Picture.Image();
    EXPECT_GT(after.width(), before.width());
    // Once the sticker is rendered again, its rewrite flag is cleared.
    EXPECT_FALSE(MemoStr.ReWriteon[1]);

    TStickerImage* over = graph->Stickers().Control(1);
    EXPECT_EQ(over->parentWidget(), graph->Area().GPaint);
    // The control over the graph keeps its place (40, 30) and takes the size of the new picture.
    EXPECT_EQ(over->geometry(), QRect(40, 30, after.width(), after.height()));
    TStickerImage* docked = graph->Stickers().Control(2);
    EXPECT_EQ(docked->parentWidget(), console->Spanel[7]);
    EXPECT_EQ(docked->geometry().topLeft(), QPoint(4, Scaled(27)));
    // The notes panel grows to hold the docked control down to its bottom edge.
    EXPECT_GE(console->Spanel[7]->height(), docked->geometry().bottom());

    const QDir dir(QCoreApplication::applicationDirPath());
    EXPECT_TRUE(graph->grab().save(dir.filePath(QStringLiteral("stickers_graph_window.png"))));
    EXPECT_TRUE(console->grab().save(dir.filePath(QStringLiteral("stickers_data_panel.png"))));
}

} // namespace
