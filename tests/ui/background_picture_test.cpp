// The background picture: loading from a file (missing, unreadable, a picture), from the
// clipboard, the stretch menu and button, clearing, and the picture laid under the graph.
#include "core/project_globals.h"
#include "graphwindow/background_picture.h"
#include "links/project_hooks.h"
#include "platform/clipboard.h"
#include "platform/metafile.h"
#include "platform/input_state.h"
#include "tests/support/fake_clock.h"
#include "tests/support/hang_guard.h"
#include "tests/support/picture_forms.h"
#include "tests/support/scripted_messages.h"
#include "tests/ui/graph_pointer_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtEndian>
#include <zlib.h>

#include <sys/stat.h>

namespace {

constexpr TColor kPictureColor = 0x2080E0;

class BackgroundPicture : public GraphPointerTest {
protected:
    void SetUp() override {
        GraphPointerTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        savedHooks = ProjectHooks();
        ProjectHooks().OpenFileName = [this](QWidget*, const TProjectHooks::TFileDialog& d) {
            filters << d.filter;
            return chosen;
        };
        BackgroundOn = false;
        BGStretch = true;
        BGMode = 3;
        BGfile.clear();
    }
    void TearDown() override {
        ProjectHooks() = savedHooks;
        BGfile.clear();
        GraphPointerTest::TearDown();
    }

    // A picture file of one colour.
    QString Picture(const QString& name, int w, int h, TColor colour) const {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(ToQColor(colour));
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    QString Broken(const QString& name) const {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture at all");
        return path;
    }
    // How many pixels of layer 0 inside (and outside) the rectangle have the colour.
    static std::pair<int, int> Covered(const QRect& r, TColor colour) {
        const QImage& image = LImage[0].Image();
        int inside = 0, outside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (Rgb32ToColor(image.pixel(x, y)) == colour)
                    ++(r.contains(x, y) ? inside : outside);
        return {inside, outside};
    }
    static void Save(const QString& name) {
        EXPECT_TRUE(LImage[0].Image().save(
            QDir(QCoreApplication::applicationDirPath()).filePath(name)));
    }
    // A metafile of one colour, 100 x 50 pixels at 96 pixels an inch.
    QString Metafile(const QString& name, TColor colour) const {
        TMetafile mf;
        mf.Width = 100;
        mf.Height = 50;
        TMetafileCanvas c(mf);
        c.Brush.Color = colour;
        c.FillRect(TRect{0, 0, 100, 50});
        const QString path = dir.filePath(name);
        EXPECT_TRUE(name.endsWith(QLatin1String(".emf")) ? mf.SaveEmf(path) : mf.SaveWmf(path));
        return path;
    }
    // The picture of 100 x 50 pixels shown by each stretch mode and at its own size, the
    // pictures of the graph saved with the prefix.
    void ExpectPlacements(const QString& prefix) {
        struct Case {
            const char* name;
            QAction* item; // null: the stretch button switches stretching off
            QRect covered; // the picture's place on the 401 x 401 view
        };
        const TBackgroundTools& b = form->Background().Tools();
        const Case cases[] = {
            {"fill.png", b.NAll, QRect(QPoint(0, 0), QPoint(400, 400))},
            {"width.png", b.Nwidth, QRect(QPoint(0, 100), QPoint(401, 300))},
            {"height.png", b.NHeight, QRect(QPoint(-201, 0), QPoint(601, 400))},
            {"centred.png", nullptr, QRect(QPoint(151, 176), QPoint(250, 225))},
        };
        for (const Case& c : cases) {
            if (c.item)
                c.item->trigger();
            else
                form->Palette().sbStretch->click();
            Save(prefix + QLatin1String(c.name));
            const auto [inside, outside] = Covered(c.covered, kPictureColor);
            const QRect shown = c.covered.intersected(QRect(0, 0, 401, 401));
            EXPECT_GT(inside, shown.width() * shown.height() / 2) << c.name;
            EXPECT_EQ(outside, 0) << c.name;
        }
    }

    QTemporaryDir dir;
    TProjectHooks savedHooks;
    QString chosen;
    QStringList filters;
};

// A picture chosen from the file menu lies under the graph: the graph's white shows it. At its
// own size it is centred; stretched it fits the width, the height or the whole view.
TEST_F(BackgroundPicture, APictureFromAFileLiesUnderTheGraph) {
    chosen = Picture(QStringLiteral("paper.png"), 100, 50, kPictureColor);
    const int before = Redraws();
    form->Background().Tools().mnBGFile->trigger();
    EXPECT_EQ(Redraws(), before + 1);
    EXPECT_TRUE(BackgroundOn);
    EXPECT_EQ(BGfile, chosen);
    ASSERT_EQ(filters.size(), 1);
    EXPECT_TRUE(filters[0].startsWith(
        QStringLiteral("すべてのﾌｧｲﾙ (*.bmp *.png *.emf *.wmf *.jpg *.gif);;JPEG (*.jpg);;")));

    ExpectPlacements(QStringLiteral("background_"));
    // The stretch button again: back to the stretching of the last mode.
    form->Palette().sbStretch->click();
    EXPECT_TRUE(BGStretch);
    EXPECT_EQ(BGMode, 2);
}

// Metafiles are backgrounds like other pictures: an EMF is placed by each stretch mode as a PNG
// is, and a WMF taken the way a dropped file or a project's picture is shows too.
TEST_F(BackgroundPicture, MetafilesLieUnderTheGraphLikeOtherPictures) {
    ScriptedMessages messages;
    form->Background().SetBG(Metafile(QStringLiteral("paper.emf"), kPictureColor));
    EXPECT_TRUE(BackgroundOn);
    EXPECT_EQ(form->Background().Tools().BImage.size.width(), 100);
    EXPECT_EQ(form->Background().Tools().BImage.size.height(), 50);
    ExpectPlacements(QStringLiteral("background_emf_"));

    form->Palette().sbbImageOff->click();
    const QString dropped = Metafile(QStringLiteral("dropped.wmf"), kPictureColor);
    form->Background().SetBGReported(dropped);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(BackgroundOn);
    EXPECT_EQ(BGfile, dropped);
    EXPECT_GT(Covered(QRect(QPoint(151, 176), QPoint(250, 225)), kPictureColor).first, 90 * 40);
}

// A missing file hides the picture without a redraw and keeps the file name; an unreadable
// file keeps everything but the name and says so; the clear button removes the picture.
TEST_F(BackgroundPicture, MissingAndUnreadableFiles) {
    ScriptedMessages messages;
    const QString good = Picture(QStringLiteral("good.bmp"), 8, 8, kPictureColor);
    form->Background().SetBG(good);
    ASSERT_TRUE(BackgroundOn);
    int redraws = Redraws();

    form->Background().SetBG(dir.filePath(QStringLiteral("gone.png")));
    EXPECT_FALSE(BackgroundOn);
    EXPECT_EQ(BGfile, good);
    EXPECT_EQ(Redraws(), redraws);

    form->Background().SetBG(good);
    redraws = Redraws();
    chosen = Broken(QStringLiteral("broken.png"));
    form->Background().Tools().mnBGFile->trigger();
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.types, std::vector<TMsgDlgType>{TMsgDlgType::mtError});
    EXPECT_TRUE(BackgroundOn);
    EXPECT_EQ(BGfile, chosen);
    EXPECT_EQ(form->Background().Tools().BImage.size.width(), 8);
    EXPECT_EQ(Redraws(), redraws);

    // A dropped or project picture that cannot be read leaves no background.
    form->Background().SetBGReported(chosen);
    EXPECT_EQ(messages.shown.size(), 2);
    EXPECT_FALSE(BackgroundOn);

    // A cancelled dialog does nothing.
    form->Background().SetBG(good);
    chosen.clear();
    form->Palette().SbbImgepast->click();
    EXPECT_TRUE(BackgroundOn);

    redraws = Redraws();
    form->Palette().sbbImageOff->click();
    EXPECT_FALSE(BackgroundOn);
    EXPECT_TRUE(BGfile.isEmpty());
    EXPECT_EQ(Redraws(), redraws + 1);
    form->Palette().sbbImageOff->click();
    EXPECT_EQ(Redraws(), redraws + 1);
}

// A picture that is not taken says why: damaged, a picture larger than the caps (with its size
// and the caps, told by its header before any pixel is decoded), a file beyond 64 MB, a
// progressive JPEG whose coefficients, held whole while it is decoded, pass those of a 6000 x 5000
// picture at full colour resolution, or whose reading with them passes its bound, a JPEG of more
// than 500 scans, or a name that is no regular file (a FIFO is not waited on). Such a picture
// of 6000 x 5000 is taken, its file not held while it is decoded.
TEST_F(BackgroundPicture, RefusalsSayWhy) {
    // A PNG whose header gives the size; its pixels need not be there.
    const auto pngHeader = [this](const QString& name, quint32 w, quint32 h) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImage(1, 1, QImage::Format_RGB32).save(&buffer, "png");
        qToBigEndian<quint32>(w, bytes.data() + 16);
        qToBigEndian<quint32>(h, bytes.data() + 20);
        const auto crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.constData() + 12), 17);
        qToBigEndian<quint32>(quint32(crc), bytes.data() + 29);
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    };
    const auto sized = [this](const QString& name, qint64 size) {
        const QString path = Picture(name, 8, 8, kPictureColor);
        QFile f(path);
        EXPECT_TRUE(f.resize(size));
        return path;
    };
    TMetafile wide;
    wide.Width = 16385;
    wide.Height = 10;
    { TMetafileCanvas c(wide); }
    // A progressive JPEG at full colour resolution, of 60 MB with its application segments; one
    // whose decoding is too large is refused by its header, which gives its size.
    const auto progressive = [this](const QString& name, int w, int h) {
        using namespace picture_forms;
        const JpegForm form{.progressive = true, .fullColour = true};
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name == QLatin1String("photo.jpg")
                    ? WithApplicationBytes(SweepJpeg(w, h, form), 60'000'000)
                    : WithJpegSize(SweepJpeg(16, 16, form), w, h));
        return path;
    };
    // A small progressive JPEG of as many scans as given, each without coded data, `before`
    // standing before them.
    const auto scans = [this](const QString& name, int count, const QByteArray& before = {}) {
        using namespace picture_forms;
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(WithEmptyScans(SweepJpeg(1, 1, {.progressive = true}), count, before));
        return path;
    };
    const QString fifo = dir.filePath(QStringLiteral("fifo.png"));
    EXPECT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
    const QString notAFile = QStringLiteral("画像として読み込めません（通常のファイルではありません）");
    const QString manyScans = QStringLiteral("画像が大きすぎます（1×1 ピクセルの JPEG、スキャン 500 個まで）");
    const QString wideEmf = dir.filePath(QStringLiteral("wide.emf"));
    ASSERT_TRUE(wide.SaveEmf(wideEmf));
    const QString tooLarge = QStringLiteral("画像が大きすぎます（%1 ピクセル、一辺 16384 ピクセル・全体 "
                                            "100,000,000 ピクセルまで）");
    const struct {
        const char* name;
        QString path;
        QString shown; // empty: the picture is taken
    } cases[] = {
        {"damaged", Broken(QStringLiteral("broken.png")), QStringLiteral("画像として読み込めません")},
        {"16384 wide", Picture(QStringLiteral("side.png"), 16384, 1, kPictureColor), {}},
        {"16385 wide", Picture(QStringLiteral("wider.png"), 16385, 1, kPictureColor),
         tooLarge.arg(QStringLiteral("16385×1"))},
        {"16385 high", pngHeader(QStringLiteral("high.png"), 2, 16385),
         tooLarge.arg(QStringLiteral("2×16385"))},
        {"10000 x 10001", pngHeader(QStringLiteral("many.png"), 10000, 10001),
         tooLarge.arg(QStringLiteral("10000×10001"))},
        {"EMF frame 16385 wide", wideEmf, tooLarge.arg(QStringLiteral("16385×10"))},
        {"64 MB", sized(QStringLiteral("full.png"), 64 * 1024 * 1024), {}},
        {"64 MB and a byte", sized(QStringLiteral("over.png"), 64 * 1024 * 1024 + 1),
         QStringLiteral("画像ファイルが大きすぎます（64.1 MB、64 MB まで）")},
        {"progressive JPEG 6000 x 5000", progressive(QStringLiteral("photo.jpg"), 6000, 5000), {}},
        {"progressive JPEG 6000 x 5001", progressive(QStringLiteral("taller.jpg"), 6000, 5001),
         QStringLiteral("画像が大きすぎます（6000×5001 ピクセルのプログレッシブ JPEG、展開に 172.0 MB、"
                        "171.7 MB まで）")},
        {"progressive JPEG 2504 x 11976", progressive(QStringLiteral("tall.jpg"), 2504, 11976),
         QStringLiteral("画像が大きすぎます（2504×11976 ピクセルのプログレッシブ JPEG、展開に 301.1 MB、"
                        "256.0 MB まで）")},
        {"JPEG of 500 scans", scans(QStringLiteral("scans500.jpg"), 500), {}},
        {"JPEG of 501 scans", scans(QStringLiteral("scans501.jpg"), 501), manyScans},
        {"JPEG of 10000 scans", scans(QStringLiteral("scans10000.jpg"), 10'000), manyScans},
        {"JPEG of 10000 scans after a segment of length 0",
         scans(QStringLiteral("empty.jpg"), 10'000, QByteArray("\xFF\xEF\x00\x00", 4)), manyScans},
        {"FIFO", fifo, notAFile},
        {"folder", dir.filePath(QStringLiteral("folder.png")), notAFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessages messages;
        const HangGuard guard(c.name);
        form->Background().SetBGReported(c.path);
        EXPECT_EQ(BackgroundOn, c.shown.isEmpty());
        EXPECT_EQ(messages.shown,
                  c.shown.isEmpty() ? QStringList{} : QStringList{c.shown + u'\n' + c.path});
    }
}

// Esc, or a close of the graph window, while a picture of many scans is read stops the reading
// as it stops a drawing: nothing is said, the picture shown before stays, the document still
// names its file (a save would copy that one), and the close then goes on. So for a picture
// larger than the views, read row by row for them, and for a smaller one.
TEST_F(BackgroundPicture, EscOrACloseStopsTheReadingOfAPicture) {
    using namespace picture_forms;
    const QString before = Picture(QStringLiteral("before.png"), 8, 8, kPictureColor);
    const auto scans = [this](const QString& name, int w, int h) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(WithEmptyScans(SweepJpeg(w, h, {.progressive = true}), 400));
        return path;
    };
    const QString large = scans(QStringLiteral("large.jpg"), 3000, 2000);
    const QString small = scans(QStringLiteral("small.jpg"), 1200, 900);
    const struct {
        QString path;
        bool close;
    } cases[] = {{large, false}, {large, true}, {small, false}, {small, true}};
    for (const auto& [path, close] : cases) {
        SCOPED_TRACE(QFileInfo(path).fileName().toStdString() + (close ? ", a close" : ", Esc"));
        const bool byClose = close;
        form->show();
        form->Background().SetBG(before);
        ASSERT_TRUE(BackgroundOn);
        ScriptedMessages messages;
        FakeClock clock;
        bool sent = false;
        // Sent at the reading's first look at the clock, it comes in with the next pump.
        clock.AdvanceOnEachLook(1, [&](std::uint64_t) {
            if (sent) return;
            sent = true;
            if (byClose) {
                QTimer::singleShot(0, form.get(), [this] { form->close(); });
                return;
            }
            QCoreApplication::postEvent(form.get(),
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
            QCoreApplication::postEvent(form.get(),
                                        new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, {}));
        });
        {
            const HangGuard guard("the reading");
            form->Background().SetBGReported(path);
        }
        clock.AdvanceOnEachLook(0);
        EXPECT_TRUE(sent);
        EXPECT_TRUE(messages.shown.isEmpty());
        EXPECT_TRUE(BackgroundOn);
        EXPECT_EQ(form->Background().Tools().BImage.size, QSize(8, 8));
        EXPECT_EQ(BGfile, before);
        QCoreApplication::processEvents();
        EXPECT_EQ(form->isVisible(), !close);
        ClearInputState();
    }
}

// The picture already shown, picked again from the menu and its reading stopped by Esc: it stays
// shown and named. Where the picture held came from another file, the stopped one shows nothing.
TEST_F(BackgroundPicture, APictureShownPickedAgainAndStoppedStaysShown) {
    using namespace picture_forms;
    chosen = dir.filePath(QStringLiteral("slow.jpg"));
    {
        QFile f(chosen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(WithEmptyScans(SweepJpeg(1200, 900, {.progressive = true}), 400));
    }
    const QString other = Picture(QStringLiteral("other.png"), 8, 8, kPictureColor);
    form->show();
    for (const bool shownBefore : {true, false}) {
        SCOPED_TRACE(shownBefore ? "the same picture shown" : "another picture held");
        form->Background().SetBG(shownBefore ? chosen : other);
        ASSERT_TRUE(BackgroundOn);
        const QSize held = form->Background().Tools().BImage.size;
        // As an opening names the picture before it is read.
        BGfile = chosen;
        ScriptedMessages messages;
        FakeClock clock;
        bool sent = false;
        clock.AdvanceOnEachLook(1, [&](std::uint64_t) {
            if (sent) return;
            sent = true;
            for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(form.get(), new QKeyEvent(t, Qt::Key_Escape, {}));
        });
        {
            const HangGuard guard("the reading");
            form->Background().Tools().mnBGFile->trigger();
        }
        clock.AdvanceOnEachLook(0);
        EXPECT_TRUE(sent);
        EXPECT_TRUE(messages.shown.isEmpty());
        EXPECT_EQ(BackgroundOn, shownBefore);
        EXPECT_EQ(form->Background().Tools().BImage.size, held);
        EXPECT_EQ(BGfile, chosen);
        QCoreApplication::processEvents();
        ClearInputState();
    }
}

// The clipboard: text only changes nothing and says nothing, but the paste button now repeats
// the clipboard item; a picture becomes the background without a file name.
TEST_F(BackgroundPicture, PictureFromTheClipboard) {
    ScriptedMessages messages;
    form->Background().SetBG(Picture(QStringLiteral("old.png"), 8, 8, kPictureColor));
    const int redraws = Redraws();
    SetClipboardText(QStringLiteral("just text"));
    form->Background().Tools().mnBGClip->trigger();
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(BackgroundOn);
    EXPECT_FALSE(BGfile.isEmpty());
    EXPECT_EQ(Redraws(), redraws);
    EXPECT_TRUE(form->Background().Tools().pasteFromClipboard);

    QImage copied(30, 20, QImage::Format_RGB32);
    copied.fill(ToQColor(0x00C000));
    SetClipboardImage(copied);
    form->Palette().SbbImgepast->click();
    EXPECT_TRUE(BackgroundOn);
    EXPECT_TRUE(BGfile.isEmpty());
    EXPECT_EQ(form->Background().Tools().BImage.size.width(), 30);
    EXPECT_EQ(Redraws(), redraws + 1);

    // A new document: the paste button goes back to the file item.
    form->SetStatus();
    EXPECT_FALSE(form->Background().Tools().pasteFromClipboard);
}

// A picture larger than the largest view is held no larger than a view draws it: reduced to
// the largest stretched size, with its middle at its own size. Centred at its own size it shows
// its middle's own pixels; stretched, the reduced whole. A clipboard picture is held the same.
TEST_F(BackgroundPicture, ALargePictureIsHeldAsLargeAsAViewShowsIt) {
    constexpr TColor kMarker = 0x00C000;
    QImage large(3000, 2000, QImage::Format_RGB32);
    large.fill(ToQColor(kPictureColor));
    // One pixel in two of a 21 x 21 square in its middle.
    for (int y = 990; y <= 1010; ++y)
        for (int x = 1490 + (y & 1); x <= 1510; x += 2) large.setPixel(x, y, ToQColor(kMarker).rgb());
    const QString path = dir.filePath(QStringLiteral("large.png"));
    ASSERT_TRUE(large.save(path));
    form->Background().SetBG(path);
    const TShownPicture& held = form->Background().Tools().BImage;
    EXPECT_EQ(held.size, QSize(3000, 2000));
    EXPECT_EQ(QSize(held.whole.Width(), held.whole.Height()), QSize(2502, 1668));
    EXPECT_EQ(QSize(held.middle.Width(), held.middle.Height()), QSize(2502, 1602));
    EXPECT_EQ(held.middleAt, QPoint(249, 199));

    // The 401 x 401 view's middle (201, 201) shows the picture's middle (1500, 1000).
    const QRect marker(QPoint(191, 191), QPoint(211, 211));
    form->Palette().sbStretch->click();
    ASSERT_FALSE(BGStretch);
    EXPECT_GT(Covered(marker, kMarker).first, 150);
    EXPECT_GT(Covered(QRect(0, 0, 401, 401), kPictureColor).first, 401 * 401 / 2);
    // Stretched over the view, the square is three pixels wide.
    form->Background().Tools().NAll->trigger();
    EXPECT_LE(Covered(QRect(0, 0, 401, 401), kMarker).first, 16);
    EXPECT_GT(Covered(QRect(0, 0, 401, 401), kPictureColor).first, 401 * 401 / 2);

    SetClipboardImage(large);
    form->Background().Tools().mnBGClip->trigger();
    EXPECT_EQ(held.size, QSize(3000, 2000));
    EXPECT_EQ(held.whole.Width(), 2502);
    EXPECT_EQ(held.middle.Height(), 1602);
}

// Choosing a stretch mode without a picture sets the mode and stretching without a redraw; the
// next picture is drawn that way.
TEST_F(BackgroundPicture, StretchModeWithoutAPicture) {
    BGStretch = false;
    const int redraws = Redraws();
    form->Background().Tools().NHeight->trigger();
    EXPECT_EQ(BGMode, 2);
    EXPECT_TRUE(BGStretch);
    EXPECT_EQ(Redraws(), redraws);
    form->Background().SetBG(Picture(QStringLiteral("tall.png"), 50, 100, kPictureColor));
    const auto [inside, outside] = Covered(QRect(QPoint(101, 0), QPoint(301, 400)), kPictureColor);
    EXPECT_GT(inside, 200 * 400 / 2);
    EXPECT_EQ(outside, 0);
}

} // namespace
