// The program's first picture, started offscreen as the program starts.
#include "app/module_order.h"
#include "app/start_windows.h"
#include "coords/scale.h"
#include "core/layer_images.h"
#include "graphwindow/graph_area_form.h"
#include "graphwindow/paint_box.h"
#include "platform/settings_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// The program started offscreen with nothing typed shows the axes; the picture is kept in the
// build folder.
TEST(GraphWindowStart, FirstPictureShowsTheAxes) {
    SetSettingsStore(std::make_unique<MemorySettingsStore>());
    InitializeModules();
    StartWindows windows = CreateStartWindows();
    auto* form = dynamic_cast<TGraphAreaForm*>(windows.GraphAreaForm.get());
    ASSERT_NE(form, nullptr);
    const QImage picture = form->Area().GPaint->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), QSize(MainScale->x.VHigh + 1, MainScale->y.VHigh + 1));
    const QDir dir(QCoreApplication::applicationDirPath());
    EXPECT_TRUE(picture.save(dir.filePath(QStringLiteral("graph_window_first_picture.png"))));
    // The axes cross at the centre of the symmetric start view: dark ink along both lines.
    const int ox = MainScale->x.WtoV(0), oy = MainScale->y.WtoV(0);
    auto dark = [&](int x, int y) { return qGray(picture.pixel(x, y)) < 128; };
    int onX = 0, onY = 0;
    for (int x = 0; x < picture.width(); ++x) onX += dark(x, oy);
    for (int y = 0; y < picture.height(); ++y) onY += dark(ox, y);
    EXPECT_GT(onX, picture.width() * 3 / 4);
    EXPECT_GT(onY, picture.height() * 3 / 4);
    windows = StartWindows{};
    InitializeModules();
}

// Nothing typed: the pictures of what is not drawn (the after-image layer, the relation layer
// and each relation's cache) are never made, so the start neither clears nor touches them.
TEST(GraphWindowStart, LayersOfNothingShownAreNotMade) {
    SetSettingsStore(std::make_unique<MemorySettingsStore>());
    InitializeModules();
    StartWindows windows = CreateStartWindows();
    EXPECT_TRUE(LImage[0].Made());
    for (int i = 1; i <= 11; ++i) EXPECT_FALSE(LImage[i].Made()) << "layer " << i;
    windows = StartWindows{};
    InitializeModules();
}

} // namespace
