// The data panel's export commands, offscreen, with the file dialogs and messages scripted:
// pictures of every kind saved and read back, the save dialog's filter, recording a numbered
// sequence, the clipboard copies and the saved sound.
#include "app/module_order.h"
#include "coords/scale.h"
#include "core/color_output.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/layer_images.h"
#include "core/notes_services.h"
#include "core/palette.h"
#include "core/registry_settings.h"
#include "core/sound.h"
#include "core/start_globals.h"
#include "core/template_records.h"
#include "datapanel/main_console.h"
#include "datapanel/project_lifecycle.h"
#include "datapanel/version_form.h"
#include "graphwindow/graph_area_form.h"
#include "links/project_hooks.h"
#include "platform/clipboard.h"
#include "platform/input_state.h"
#include "platform/metafile_player.h"
#include "platform/settings_store.h"
#include "render/after_image_ring.h"
#include "render/set_scales.h"
#include "tests/support/metafile_readback.h"
#include "tests/support/scripted_messages.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

// Drives the data panel's export commands offscreen, each test on a fresh graph window and console
// built over an in-memory settings store. The save-file hook is replaced by a lambda that records
// every dialog and answers with the scripted name and filter, and ScriptedMessages captures the
// messages instead of showing them. TearDown destroys the console before the graph it points to,
// puts the hooks and sticker drawer back and resets the input state, recording flag and palette
// that tests change. Output goes to a temporary directory; pictures worth inspecting after the run
// are also copied beside the test executable.
QString BuildFile(const char* name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name));
}

// Reads four bytes at offset at as a little-endian unsigned value, taking the highest byte first
// and shifting it up, so bytes 20 45 4D 46 give 0x464D4520; callers check that at + 3 lies inside
// b, as the metafile test does by asserting more than 88 bytes before reading offset 48.
std::uint32_t Dword(const QByteArray& b, int at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | std::uint8_t(b[at + i]);
    return v;
}

class ExportCommands : public ::testing::Test {
protected:
    // The settings store is replaced before InitializeModules so the modules start from empty
    // settings, and the hooks are saved before being overwritten so TearDown can restore them.
    void SetUp() override {
        SetSettingsStore(std::make_unique<MemorySettingsStore>());
        InitializeModules();
        saved = ProjectHooks();
        // The dialog is recorded before filterIndex is overwritten, so dialogs keeps the filter
        // the console offered; an empty answer acts as a cancelled dialog.
        ProjectHooks().SaveFileName = [this](QWidget*, TProjectHooks::TFileDialog& d) {
            dialogs.push_back(d);
            d.filterIndex = answerFilter;
            return answer;
        };
        // The console takes the graph window's pointer, so the graph must exist first.
        graph = std::make_unique<TGraphAreaForm>();
        console = std::make_unique<TMainConsole>(graph.get());
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        // Reset in reverse order of creation, because the console refers to the graph window.
        console.reset();
        graph.reset();
        if (version) delete version.data();
        ProjectHooks() = saved;
        // Restores the default sticker drawer in case a test installed one that throws.
        Notes().DrawStickersTo = NotesServices{}.DrawStickersTo;
        // Releases any key a test marked as down with SetKeyDown.
        ClearInputState();
        SaveMovieOn = false;
        SetStandardPalette();
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    TProjectHooks saved;
    std::unique_ptr<TGraphAreaForm> graph;
    std::unique_ptr<TMainConsole> console;
    QTemporaryDir dir;
    QString answer;
    // Filter 1 is the bitmap kind and 4 is PNG, matching the cases below.
    int answerFilter = 1;
    std::vector<TProjectHooks::TFileDialog> dialogs;
};

TEST_F(ExportCommands, EachKindIsSavedAndReadsBack) {
    ScriptedMessages messages;
    SetScales(*MainScale, LImage);
    // Both images are converted to RGB32 so the equality below compares pixels, not storage
    // formats.
    const QImage screen = LImage[0].Image().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(screen.isNull());
    for (const char* ext : {"bmp", "png", "gif", "jpg"}) {
        const QString path = Path(QStringLiteral("graph.") + QLatin1String(ext));
        ASSERT_TRUE(console->SaveBmp(path)) << ext;
        const QImage back = QImage(path).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(back.size(), screen.size()) << ext;
        // JPEG is lossy, so only its size is checked.
        if (QLatin1String(ext) != QLatin1String("jpg")) {
            EXPECT_EQ(back, screen) << ext;
        }
    }
    ASSERT_TRUE(console->SaveBmp(Path("graph.emf")));
    // The upper-case extension is still read back under the lower-case name below.
    ASSERT_TRUE(console->SaveBmp(Path("graph.WMF")));
    const ReadBack emf = ReadEmfFile(Path("graph.emf"));
    const ReadBack wmf = ReadWmfFile(Path("graph.wmf"));
    EXPECT_TRUE(emf.read);
    EXPECT_TRUE(wmf.read);
    EXPECT_FALSE(emf.drawings.empty());
    EXPECT_FALSE(wmf.drawings.empty());
    EXPECT_TRUE(emf.faults.empty());
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join("/").toStdString();
    // QFile::copy does not overwrite an existing file, so the copy left by an earlier run is
    // removed first.
    QFile::remove(BuildFile("export_saved.png"));
    EXPECT_TRUE(QFile::copy(Path("graph.png"), BuildFile("export_saved.png")));
}

// The after-image dots of a dragged point reach both metafiles, also after a dialog closed on
// Esc whose release came to no window (the dialog was gone): the key must not stay down and
// stop the export's drawing at its first step.
TEST_F(ExportCommands, AfterImagesReachTheMetafilesAfterADialogClosedWithEsc) {
    ScriptedMessages messages;
    // After-images must be enabled for the ring entries below to be drawn.
    CanAImg = true;
    TPointFunction& p = PntFunctions[1];
    p = DefaultPoint;
    p.kind = pkPoint;
    p.visible = p.PAImage = true;
    const TColor red = 0x0000FF;
    const std::vector<QPointF> trail{{-3, -2}, {-2, -1}, {-1, 0}, {1, 1}, {2, 2}};
    // Clears the ring and fills it with five snapshots, one per trail position, each holding point
    // 1 as a red after-image dot of width 4.
    Bpnt.Init();
    for (const QPointF& at : trail) {
        TPntValue pnt{};
        pnt[1].kind = pkPoint;
        pnt[1].pxv = at.x();
        pnt[1].Pyv = at.y();
        pnt[1].PAImage = true;
        pnt[1].PColorNo = red;
        pnt[1].PWidth = 4;
        Bpnt.AddItem(pnt, EmptyBpntLists(), Parameters);
    }
    // The destructor runs even when an ASSERT returns early, so the ring and point 1 never leak
    // into later tests.
    struct Restore {
        ~Restore() {
            Bpnt.Init();
            PntFunctions[1] = DefaultPoint;
        }
    } restore;
    SetScales(*MainScale, LImage);

    graph->show();
    QDialog dialog(graph.get());
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &esc);
    ASSERT_FALSE(dialog.isVisible());
    graph->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(graph.get()));

    // The metafiles are played back at the view's size so world positions map to the same pixels
    // as on screen.
    const QSize view = LImage[0].Image().size();
    for (const char* ext : {"emf", "wmf"}) {
        SCOPED_TRACE(ext);
        const QString path = Path(QStringLiteral("trail.") + QLatin1String(ext));
        ASSERT_TRUE(console->SaveBmp(path));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString error;
        const QImage played = PlayMetafileBytes(file.readAll(), &error, view);
        ASSERT_FALSE(played.isNull()) << error.toStdString();
        EXPECT_TRUE(played.save(BuildFile((std::string("export_trail.") + ext + ".png").c_str())));
        // Dots are drawn in the after-image colour derived from red, not in red itself.
        const TColor dot = AfterImageColor(red);
        for (const QPointF& at : trail) {
            const int x = MainScale->x.WtoV(at.x()), y = MainScale->y.WtoV(at.y());
            bool inked = false;
            // Searches a 5 x 5 box around each position's pixel, allowing for rounding and the
            // dot's width.
            for (int dy = -2; dy <= 2 && !inked; ++dy)
                for (int dx = -2; dx <= 2 && !inked; ++dx)
                    inked = Rgb32ToColor(played.pixel(x + dx, y + dy)) == dot;
            EXPECT_TRUE(inked) << at.x() << ',' << at.y();
        }
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join("/").toStdString();
}

TEST_F(ExportCommands, TheSaveDialogsFilterDecidesTheKind) {
    ScriptedMessages messages;
    answer = Path("graph.jpg");
    // Filter 1 with a .jpg name: the bitmap is written as graph.bmp and no JPEG appears.
    answerFilter = 1;
    console->nsaveBmpClick();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, QStringLiteral("画像の保存"));
    EXPECT_EQ(dialogs[0].file, QStringLiteral("image"));
    EXPECT_TRUE(dialogs[0].overwritePrompt);
    EXPECT_TRUE(dialogs[0].filter.contains(QStringLiteral("WindowsMetafile")));
    EXPECT_EQ(QImageReader(Path("graph.bmp")).format(), "bmp");
    EXPECT_FALSE(QFile::exists(Path("graph.jpg")));

    answer = Path("graph");
    answerFilter = 4;
    console->nsaveBmpClick();
    // The dialog was offered filter 1, the choice left by the previous call, while the console now
    // remembers 4.
    EXPECT_EQ(dialogs.back().filterIndex, 1); // shown with the last choice
    EXPECT_EQ(console->pictureFilter, 4);
    EXPECT_EQ(QImageReader(Path("graph.png")).format(), "png");
    // A name without extension takes the filter's.
    ASSERT_TRUE(console->SaveBmp(Path("plain")));
    EXPECT_TRUE(QFile::exists(Path("plain.png")));
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The save dialog asked about the name as typed; the picture and the sound are written under
// their kind's extension, and another file of that name is replaced only when the user agrees.
TEST_F(ExportCommands, WritingUnderAnotherExtensionAsksBeforeReplacingThatFile) {
    Sound.OpenData();
    // Sound data is needed so the wave case below has something to save.
    for (int i = 0; i < 100; ++i) Sound.WriteAData(std::sin(i / 10.0) * 0.5L, 0.25L);
    // Writes a marker file so a later check can tell whether it was replaced.
    const auto write = [this](const char* name) {
        QFile f(Path(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept");
    };
    const auto kept = [this](const char* name) {
        QFile f(Path(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) && f.readAll() == "kept";
    };
    const auto question = [this](const char* name) {
        return QStringLiteral("同じ名前のファイルがあります。置き換えますか\n") +
               Path(QString::fromLatin1(name));
    };
    struct Case {
        const char* typed;
        int filter; // 1 bitmap, 4 PNG; 0 the sound
        const char* written;
    };
    for (const Case c : {Case{"graph.jpg", 1, "graph.bmp"}, Case{"graph.PNG", 4, "graph.png"},
                         Case{"tone.txt", 0, "tone.wav"}}) {
        const auto save = [&] {
            answer = Path(QString::fromLatin1(c.typed));
            answerFilter = c.filter;
            if (c.filter == 0)
                console->nSaveWaveClick();
            else
                console->nsaveBmpClick();
        };
        // Each round starts with a file already under the name that will be written.
        write(c.written);
        {
            // Declining: exactly one confirmation with Yes and No, and the marker file survives.
            ScriptedMessages no(mrNo);
            save();
            ASSERT_EQ(no.shown.size(), 1) << c.typed;
            EXPECT_EQ(no.shown[0], question(c.written));
            EXPECT_EQ(no.types[0], TMsgDlgType::mtConfirmation);
            EXPECT_EQ(no.buttons[0], mbYes | mbNo);
            EXPECT_TRUE(kept(c.written)) << c.typed;
        }
        {
            // Agreeing: the file is replaced.
            ScriptedMessages yes(mrYes);
            save();
            EXPECT_EQ(yes.shown.size(), 1) << c.typed;
            EXPECT_FALSE(kept(c.written)) << c.typed;
        }
        // The name the dialog asked about, or one of no file, is written without a question.
        for (const char* typed : {c.written, "fresh.txt"}) {
            ScriptedMessages none;
            answer = Path(QString::fromLatin1(typed));
            if (c.filter == 0)
                console->nSaveWaveClick();
            else
                console->nsaveBmpClick();
            // Covers both a name equal to the written one, already asked about by the save dialog,
            // and one under which no file exists.
            EXPECT_TRUE(none.shown.isEmpty()) << typed;
        }
    }
    Sound.StopWave();
}

TEST_F(ExportCommands, UnknownKindsAndFailedWritesAreReportedOnce) {
    ScriptedMessages messages;
    EXPECT_FALSE(console->SaveBmp(Path("graph.xyz")));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0],
              QStringLiteral("この形式の画像は保存できません\n") + Path("graph.xyz"));
    EXPECT_EQ(messages.types[0], TMsgDlgType::mtError);
    // An unknown kind is rejected before anything is written.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    // The missing subdirectory does not exist, so each write fails; the check after the loop shows
    // it is not created.
    for (const char* name : {"missing/graph.png", "missing/graph.emf", "missing/graph.wmf"}) {
        messages.shown.clear();
        EXPECT_FALSE(console->SaveBmp(Path(QString::fromLatin1(name)))) << name;
        ASSERT_EQ(messages.shown.size(), 1) << name;
        EXPECT_TRUE(messages.shown[0].startsWith(QStringLiteral("画像を保存できませんでした")));
    }
    EXPECT_FALSE(QFileInfo::exists(Path("missing")));
}

TEST_F(ExportCommands, RecordingWritesANumberedPictureAfterEachRedraw) {
    // The tool bar's stop button shows only while pictures are recorded.
    console->show();
    const auto stopShown = [this] {
        // Events are processed so the tool bar's visibility change has taken effect.
        QCoreApplication::processEvents();
        return console->tbSaveMovie->isVisible();
    };
    EXPECT_FALSE(stopShown());
    ScriptedMessages messages;
    answer = Path("a.png");
    answerFilter = 4;
    console->nsavemovieClick();
    ASSERT_TRUE(SaveMovieOn);
    // Recording writes a series of new names, so its dialog does not prompt about overwriting.
    EXPECT_FALSE(dialogs.back().overwritePrompt);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0],
              QStringLiteral("以後アクションごとに，\"axxx.png\"のファイル名で記録されます"));
    EXPECT_EQ(messages.types[0], TMsgDlgType::mtInformation);
    EXPECT_TRUE(stopShown());
    EXPECT_TRUE(console->tbSaveMovie->isChecked());
    // Opening the file menu refreshes its check marks from the recording state.
    console->fileMenu1Click();
    EXPECT_TRUE(console->nsavemovie->isChecked());

    // Each redraw writes one picture, the base name a followed by a three-digit counter from 000.
    for (int i = 0; i < 3; ++i) SetScales(*MainScale, LImage);
    for (const char* name : {"a000.png", "a001.png", "a002.png"})
        EXPECT_EQ(QImageReader(Path(QString::fromLatin1(name))).format(), "png") << name;
    EXPECT_FALSE(QFile::exists(Path("a003.png")));
    // Still only the starting notice: recording adds no messages.
    EXPECT_EQ(messages.shown.size(), 1);

    // The tool button stops it.
    console->tbSaveMovie->click();
    EXPECT_FALSE(SaveMovieOn);
    EXPECT_FALSE(stopShown());
    // After stopping, a redraw writes no further file.
    SetScales(*MainScale, LImage);
    EXPECT_FALSE(QFile::exists(Path("a003.png")));

    // A new project stops it too.
    console->nsavemovieClick();
    ASSERT_TRUE(SaveMovieOn);
    NewProject();
    EXPECT_FALSE(SaveMovieOn);
    EXPECT_FALSE(console->nsavemovie->isChecked());
}

TEST_F(ExportCommands, RecordingStopsAtTheFirstPictureThatCannotBeWritten) {
    ScriptedMessages messages;
    answer = Path("missing/b.png");
    answerFilter = 4;
    console->nsavemovieClick();
    ASSERT_TRUE(SaveMovieOn);
    // The first redraw fails and turns recording off, so the other two write and report nothing.
    for (int i = 0; i < 3; ++i) SetScales(*MainScale, LImage);
    EXPECT_FALSE(SaveMovieOn);
    ASSERT_EQ(messages.shown.size(), 2); // the start, then one failure
    EXPECT_TRUE(messages.shown[1].startsWith(QStringLiteral("画像を保存できませんでした")));

    // Cancelling the dialog leaves recording off.
    answer.clear();
    console->nsavemovieClick();
    EXPECT_FALSE(SaveMovieOn);
    // The picture dialog always ends recording.
    answer = Path("c.png");
    console->nsavemovieClick();
    ASSERT_TRUE(SaveMovieOn);
    console->nsaveBmpClick();
    EXPECT_FALSE(SaveMovieOn);
}

TEST_F(ExportCommands, MetafileCopyHoldsTheEmfAndAPicture) {
    ScriptedMessages messages;
    // Text placed first shows the copy replaces the clipboard's contents.
    SetClipboardText(QStringLiteral("before"));
    // Mode 10 is the colour copy; the menu test below sets 11 for black and white.
    console->CopyClipBoard(10);
    ASSERT_TRUE(ClipboardHasFormat(QStringLiteral("image/emf")));
    const QByteArray emf = ClipboardData(QStringLiteral("image/emf"));
    ASSERT_GT(emf.size(), 88);
    EXPECT_EQ(Dword(emf, 0), 1u);          // EMR_HEADER
    EXPECT_EQ(Dword(emf, 40), 0x464D4520u); // " EMF"
    // The header's total-size field must equal the bytes actually on the clipboard.
    EXPECT_EQ(Dword(emf, 48), std::uint32_t(emf.size()));
    const QImage picture = ClipboardImage();
    ASSERT_FALSE(picture.isNull());
    const QSize view = LImage[0].Image().size();
    // The accompanying picture keeps the view's proportions.
    EXPECT_NEAR(double(picture.width()) / picture.height(), double(view.width()) / view.height(),
                0.01);
    EXPECT_FALSE(MonochromeOutput);

    // With the right button held: only a bitmap 4000 pixels wide.
    SetKeyDown(vk::RButton, true);
    // Mode 11 with the right button down gives the wide black-and-white bitmap and no metafile.
    console->CopyClipBoard(11);
    SetKeyDown(vk::RButton, false);
    EXPECT_FALSE(ClipboardHasFormat(QStringLiteral("image/emf")));
    const QImage wide = ClipboardImage();
    ASSERT_EQ(wide.width(), 4000);
    EXPECT_TRUE(picture.save(BuildFile("export_copy_colour.png")));
    EXPECT_TRUE(wide.save(BuildFile("export_copy_wide_bw.png")));
    // Height follows the colour picture's proportions: a 600 x 450 picture gives 3000 at 4000
    // wide.
    EXPECT_EQ(wide.height(),
              int(std::lround(double(picture.height()) / picture.width() * 4000)));
    // Monochrome output is switched off again once the copy ends.
    EXPECT_FALSE(MonochromeOutput);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(ExportCommands, CapturesHaveTheWindowsSizes) {
    console->CopyClipBoard(3);
    // Mode 3 captures both windows side by side: widths added, the taller height kept.
    const QSize both(graph->width() + console->width(), std::max(graph->height(), console->height()));
    EXPECT_EQ(ClipboardImage().size(), both);
    EXPECT_EQ(console->PrintSize(3), both);
    EXPECT_EQ(console->PrintSize(1), graph->size());
    EXPECT_EQ(console->PrintSize(2), console->size());
    EXPECT_EQ(console->CaptureToBitmap(2).size(), console->size());
    // CopyFlash(0) copies the graph image at the drawn layer's size, the same as PrintSize(0).
    console->CopyFlash(0);
    EXPECT_EQ(ClipboardImage().size(), LImage[0].Image().size());
    EXPECT_EQ(console->PrintSize(0), LImage[0].Image().size());
    // The save button must not be left looking pressed after a capture.
    EXPECT_FALSE(console->tbSaveBMP->isDown());
}

TEST_F(ExportCommands, BlackAndWhiteCopyRestoresThePaletteWhenDrawingFails) {
    ScriptedMessages messages;
    const TColor grid = MeshColor;
    const auto colours = PaletteColors;
    // The drawer throws while monochrome output is on, to check the copy restores colours on
    // failure.
    Notes().DrawStickersTo = [](TCanvas&) {
        EXPECT_TRUE(MonochromeOutput);
        throw std::runtime_error("drawer failed");
    };
    SetClipboardText(QStringLiteral("kept"));
    console->CopyClipBoard(11);
    EXPECT_FALSE(MonochromeOutput);
    EXPECT_EQ(MeshColor, grid);
    EXPECT_EQ(PaletteColors, colours);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].contains(QStringLiteral("drawer failed")));
    // The failed copy leaves the clipboard as it was.
    EXPECT_EQ(ClipboardText(), QStringLiteral("kept"));
}

TEST_F(ExportCommands, CopyMenuSetsTheModeAndTicksIt) {
    CopyMode = 10;
    QAction* bw = console->pmCopy->findChild<QAction*>(QStringLiteral("NBW"));
    ASSERT_NE(bw, nullptr);
    // The copy menu holds exactly four actions.
    ASSERT_EQ(console->pmCopy->actions().size(), 4);
    bw->trigger();
    EXPECT_EQ(CopyMode, 11);
    // Showing the menu refreshes which mode is ticked.
    emit console->pmCopy->aboutToShow();
    EXPECT_TRUE(bw->isChecked());
    EXPECT_FALSE(console->pmCopy->findChild<QAction*>(QStringLiteral("Ncolor"))->isChecked());
    // CopyMode is global, so it is reset for later tests.
    CopyMode = 10;
}

TEST_F(ExportCommands, SoundIsSavedAsAWaveFile) {
    ScriptedMessages messages;
    Sound.OpenData();
    for (int i = 0; i < 500; ++i) Sound.WriteAData(std::sin(i / 10.0) * 0.5L, 0.25L);
    console->fileMenu1Click();
    EXPECT_TRUE(console->nSaveWave->isEnabled());
    answer = Path("tone.txt");
    console->nSaveWaveClick();
    EXPECT_EQ(dialogs.back().title, QStringLiteral("音の保存"));
    EXPECT_EQ(dialogs.back().file, QStringLiteral("Sound"));
    QFile f(Path("tone.wav"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray wav = f.readAll();
    // A 44-byte header plus 500 frames of 4 bytes, two 16-bit channels each.
    ASSERT_EQ(wav.size(), 44 + 500 * 4);
    EXPECT_TRUE(wav.startsWith("RIFF"));
    EXPECT_EQ(wav.mid(8, 4), QByteArray("WAVE"));
    // The sample rate is the little-endian value at offset 24 of the header.
    EXPECT_EQ(Dword(wav, 24), 22050u);
    EXPECT_EQ(std::uint8_t(wav[22]), 2);  // channels
    EXPECT_EQ(std::uint8_t(wav[34]), 16); // bits
    EXPECT_EQ(Dword(wav, 40), 500u * 4);  // frames of 4 bytes

    // A directory that does not exist makes the write fail with one message.
    answer = Path("missing/tone.wav");
    console->nSaveWaveClick();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].startsWith(QStringLiteral("音を保存できませんでした")));
    Sound.StopWave();
}

} // namespace
