// The graph window's sticker controls follow their records: over the drawing area, docked in the
// notes panel, and hidden; the program's sticker services draw through them.
#include "core/document_notice.h"
#include "core/document_options.h"
#include "core/document_reset.h"
#include "core/graph_window_services.h"
#include "core/notes_services.h"
#include "core/palette.h"
#include "core/start_globals.h"
#include "document/panel_state.h"
#include "graphwindow/sticker_images.h"
#include "links/project_hooks.h"
#include "links/sticker_dock.h"
#include "render/change_tracking.h"
#include "script/sticker_host.h"
#include "tests/script/sticker_document.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

namespace {

// The picture goes beside the test executable; EXPECT lets the remaining checks run even when
// saving fails.
void SavePicture(const QImage& picture, const QString& name) {
    EXPECT_TRUE(picture.save(QDir(QCoreApplication::applicationDirPath()).filePath(name)));
}

class Stickers : public ::testing::Test {
protected:
    // Taken when the fixture is built, before SetUp, and put back in TearDown.
    bool savedStartingUp = StartingUp;

    void SetUp() override {
        StartStickerTest();
    }
    void TearDown() override {
        StartingUp = savedStartingUp;
        // Host, dock, changed sets, macro and memos are all emptied, so no sticker state reaches
        // the next test.
        StickerHost() = TStickerHost{};
        StickerDock() = TStickerDock{};
        ClearChangedSets();
        ClearMacroAndMemos();
    }
};

TEST_F(Stickers, ControlsFollowTheirImages) {
    QWidget area, notes;
    area.resize(800, 600);
    QPalette yellow = area.palette();
    // The same colour is looked for in the screenshot below, where the sticker's ground lets the
    // area show through.
    yellow.setColor(QPalette::Window, ToQColor(0x80FFFF));
    area.setPalette(yellow);
    area.setAutoFillBackground(true);
    // The notes panel is set before the controls exist, so a docked sticker can be parented to it.
    StickerDock().NotesPanel = &notes;
    {
        // The inner scope destroys the controls before the checks that follow it.
        TStickerImages controls(&area);
        const TMemoImageList memo = controls.MemoList();
        // Two blank lines separate the stickers, so sticker 1 is "over the graph" and sticker 2 is
        // "docked"; only these two get text and places, and control 3 is expected hidden.
        MemoLines = QStringList{"over the graph", "", "", "docked"};
        PanelState.StickerDocked[1] = false;
        PanelState.StickerLeft[1] = 60;
        PanelState.StickerTop[1] = 70;
        PanelState.StickerDocked[2] = true;
        // The notice that the notes were read comes before the refresh that builds the images from
        // them.
        NotifyDocument(TDocumentChange::NotesRead);
        Notes().RefreshStickers(true);
        EXPECT_EQ(controls.Control(1)->parentWidget(), &area);
        EXPECT_EQ(controls.Control(1)->geometry(),
                  QRect(60, 70, memo[1]->Width(), memo[1]->Height()));
        EXPECT_FALSE(controls.Control(1)->isHidden());
        EXPECT_EQ(controls.Control(2)->parentWidget(), &notes);
        EXPECT_TRUE(controls.Control(3)->isHidden());

        // The graph shows through the sticker's ground; the box and the text cover it.
        const QImage shot = area.grab().toImage().convertToFormat(QImage::Format_RGB32);
        SavePicture(shot, QStringLiteral("stickers_over_graph.png"));
        const QImage& p = memo[1]->Picture.Image();
        int see = 0, ground = 0, covered = 0, inked = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) {
                // Setting the alpha bits to full lets an image with alpha be compared with the
                // opaque RGB32 screenshot, offset by the sticker's place (60, 70).
                const QRgb s = p.pixel(x, y) | 0xFF000000u;
                const QRgb o = shot.pixel(60 + x, 70 + y) | 0xFF000000u;
                if (s == ColorToRgb32(StickerGroundColor)) {
                    ++ground;
                    see += o == ColorToRgb32(0x80FFFF);
                } else {
                    ++inked;
                    covered += o == s;
                }
            }
        // A nonzero ground count keeps the see == ground check from passing with no pixels at all.
        EXPECT_GT(ground, 0);
        EXPECT_EQ(see, ground);
        EXPECT_EQ(covered, inked);
        // A moved sticker's place goes into the project state.
        EXPECT_EQ(PanelState.StickerLeft[1], 60);
        EXPECT_FALSE(PanelState.StickerDocked[1]);
        EXPECT_TRUE(PanelState.StickerDocked[2]);

        ProjectHooks().HideStickers();
        EXPECT_TRUE(controls.Control(1)->isHidden());
    }
    // The docked control went with the images; the services do nothing again.
    EXPECT_TRUE(notes.children().isEmpty());
    // With the controls gone, this refresh must complete without touching them.
    Notes().RefreshStickers(true);
}

} // namespace
