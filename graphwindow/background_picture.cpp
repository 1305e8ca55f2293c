// The background picture: loaded from a file or taken from the clipboard into
// BImage, laid under the graph by the renderer at its own size or stretched by
// BGMode, and cleared; the buttons and menus of the palette's background sheet.
#include "graphwindow/background_picture.h"

#include "coords/scale.h"
#include "core/document_options.h"
#include "core/graph_window_services.h"
#include "core/input_queries.h"
#include "core/layer_images.h"
#include "core/message_dialog.h"
#include "core/project_globals.h"
#include "core/text_utils.h"
#include "graphwindow/graph_layout.h"
#include "graphwindow/tool_palette.h"
#include "links/project_hooks.h"
#include "platform/clipboard.h"
#include "platform/file_dialog_filter.h"
#include "platform/input_state.h"
#include "platform/jpeg_scans.h"
#include "platform/picture_file.h"
#include "render/set_scales.h"

#include <QEvent>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QStringList>
#include <QToolBar>
#include <QToolButton>

#include <stdexcept>

namespace {

// Glyphs of the paste button by source, and of the stretch button by mode 1..3.
const QString kFileSign = QStringLiteral("貼F");
const QString kClipSign = QStringLiteral("貼C");
const QString kStretchSigns[] = {QStringLiteral("↔"), QStringLiteral("↕"), QStringLiteral("⤢")};
const QString kClearSign = QStringLiteral("消");
const QString kClearPressedSign = QStringLiteral("×");

void Redraw() {
    SetScales(*MainScale, LImage);
}

// The clear button shows its pressed glyph while the button is held.
class ClearButtonGlyph final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* b = qobject_cast<QToolButton*>(watched);
        if (!b) return false;
        if (e->type() == QEvent::MouseButtonPress)
            b->setIcon(PaletteGlyph(kClearPressedSign));
        else if (e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::MouseMove)
            b->setIcon(PaletteGlyph(kClearSign));
        return false;
    }
};

constexpr std::int64_t kMegabyte = 1024 * 1024;

// The largest a view draws the picture: stretched over a view of the largest size, which is up
// to two pixels wider and higher than the axes' VHigh (BackgroundRect).
const QSize LargestView(MaxViewWidth + 2, MaxViewHeight + 2);

// Why a picture file was not taken, naming the limit it passed.
QString PictureRefusalText(const TPictureRefusal& why) {
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    switch (why.cause) {
    case TPictureRefusal::Cause::FileTooLarge:
        return QStringLiteral("画像ファイルが大きすぎます（%1 MB、%2 MB まで）")
            .arg(MegabytesText(why.fileBytes))
            .arg(kMaxPictureFileBytes / kMegabyte);
    case TPictureRefusal::Cause::PictureTooLarge:
        return QStringLiteral("画像が大きすぎます（%1×%2 ピクセル、一辺 %3 ピクセル・全体 %4 ピクセルまで）")
            .arg(why.size.width())
            .arg(why.size.height())
            .arg(kMaxPictureSide)
            .arg(c.toString(qlonglong(kMaxPicturePixels)));
    case TPictureRefusal::Cause::DecodingTooLarge:
        return QStringLiteral("画像が大きすぎます（%1×%2 ピクセルのプログレッシブ JPEG、展開に %3 MB、%4 MB まで）")
            .arg(why.size.width())
            .arg(why.size.height())
            .arg(MegabytesText(why.decodingBytes))
            .arg(MegabytesText(why.decodingLimit));
    case TPictureRefusal::Cause::TooManyScans:
        return QStringLiteral("画像が大きすぎます（%1×%2 ピクセルの JPEG、スキャン %3 個まで）")
            .arg(why.size.width())
            .arg(why.size.height())
            .arg(kMostJpegScans);
    case TPictureRefusal::Cause::NotAFile:
        return QStringLiteral("画像として読み込めません（通常のファイルではありません）");
    case TPictureRefusal::Cause::NotAPicture:
    case TPictureRefusal::Cause::Stopped: break;
    }
    return QStringLiteral("画像として読み込めません");
}

} // namespace

TBackgroundPicture::TBackgroundPicture(QWidget& window, TToolPalette& palette)
    : window(window), palette(palette) {
    FillBackgroundTools();
}

TBackgroundPicture::~TBackgroundPicture() {
    GraphWindowServices& g = GraphAreaForm();
    const GraphWindowServices none;
    g.BackgroundPicture = none.BackgroundPicture;
    g.Imgbackup2 = none.Imgbackup2;
}

void TBackgroundPicture::FillBackgroundTools() {
    TBackgroundTools& b = tools;
    b.PopupBG = new QMenu(&window);
    b.mnBGFile = b.PopupBG->addAction(PaletteGlyph(kFileSign), QStringLiteral("ファイルから"));
    b.mnBGClip =
        b.PopupBG->addAction(PaletteGlyph(kClipSign), QStringLiteral("クリップボードから"));
    b.mnBGFile->setObjectName(QStringLiteral("mnBGFile"));
    b.mnBGClip->setObjectName(QStringLiteral("mnBGClip"));
    connect(b.mnBGFile, &QAction::triggered, this, [this] { mnBGFileClick(); });
    connect(b.mnBGClip, &QAction::triggered, this, [this] { mnBGClipClick(); });
    palette.SbbImgepast->setMenu(b.PopupBG);
    palette.SbbImgepast->setPopupMode(QToolButton::MenuButtonPopup);
    connect(palette.SbbImgepast, &QToolButton::clicked, this, [this] {
        if (tools.pasteFromClipboard)
            mnBGClipClick();
        else
            mnBGFileClick();
    });

    b.pmBGStretch = new QMenu(&window);
    const QString captions[] = {QStringLiteral("幅を揃える"), QStringLiteral("高さを揃える"),
                                QStringLiteral("画面全体に引き伸ばす")};
    const char* names[] = {"Nwidth", "NHeight", "NAll"};
    QAction** items[] = {&b.Nwidth, &b.NHeight, &b.NAll};
    for (int tag = 1; tag <= 3; ++tag) {
        QAction* a =
            b.pmBGStretch->addAction(PaletteGlyph(kStretchSigns[tag - 1]), captions[tag - 1]);
        a->setObjectName(QString::fromLatin1(names[tag - 1]));
        a->setData(tag);
        *items[tag - 1] = a;
        connect(a, &QAction::triggered, this, [this, a] { NwidthClick(a); });
    }
    palette.sbStretch->setMenu(b.pmBGStretch);
    palette.sbStretch->setPopupMode(QToolButton::MenuButtonPopup);
    connect(palette.sbStretch, &QToolButton::clicked, this,
            [this] { NwidthClick(palette.sbStretch); });

    // The two drop-down buttons take their arrows beside a glyph of full size.
    for (QToolButton* button : {palette.SbbImgepast, palette.sbStretch})
        button->setFixedSize(36, 24);
    palette.TbAimage->resize(palette.TbAimage->sizeHint().width(), palette.TbAimage->height());
    palette.sbbImageOff->setIcon(PaletteGlyph(kClearSign));
    palette.sbbImageOff->installEventFilter(new ClearButtonGlyph(this));
    connect(palette.sbbImageOff, &QToolButton::clicked, this, [this] { SBBimageOffClick(); });
    ResetBackgroundTools();

    GraphAreaForm().BackgroundPicture = [this]() -> const TShownPicture* {
        return tools.BImage.whole.Empty() ? nullptr : &tools.BImage;
    };
    GraphAreaForm().Imgbackup2 = [this] { return &work; };
}

void TBackgroundPicture::ResetBackgroundTools() {
    tools.pasteFromClipboard = false;
    palette.SbbImgepast->setIcon(PaletteGlyph(kFileSign));
    palette.sbStretch->setIcon(PaletteGlyph(kStretchSigns[0]));
}

void TBackgroundPicture::SetBG(const QString& filename) {
    if (!QFileInfo::exists(filename)) {
        BackgroundOn = false;
        return;
    }
    TPictureRefusal why;
    TPictureForView picture;
    {
        // Esc, or a close of the window, stops a long reading as it stops a drawing.
        const AbortKeyWatch watch;
        picture = ReadPictureFileForView(filename, LargestView, &why, [] { return AbortKeyDown(); });
    }
    if (why.cause == TPictureRefusal::Cause::Stopped) {
        // The picture shown stays where the document still names it. Where the document already
        // names the picture whose reading stopped, as at an opening, and what is held was read
        // from another file, none is shown, and the name stays, as a missing file's.
        if (BGfile == filename && tools.BImageFile != filename) BackgroundOn = false;
        return;
    }
    BGfile = filename;
    if (picture.isNull())
        throw std::runtime_error((PictureRefusalText(why) + u'\n' + filename).toStdString());
    tools.BImage.Assign(picture);
    tools.BImageFile = filename;
    BackgroundOn = true;
    Redraw();
}

void TBackgroundPicture::SetBGReported(const QString& filename) {
    try {
        SetBG(filename);
    } catch (const std::exception& e) {
        BackgroundOn = false;
        MsgBox(QString::fromUtf8(e.what()), TMsgDlgType::mtError, mbOK);
    }
}

void TBackgroundPicture::SetBGStretChMode() {
    if (BGMode >= 1 && BGMode <= 3)
        palette.sbStretch->setIcon(PaletteGlyph(kStretchSigns[BGMode - 1]));
}

void TBackgroundPicture::mnBGFileClick() {
    tools.pasteFromClipboard = false;
    palette.SbbImgepast->setIcon(PaletteGlyph(kFileSign));
    TProjectHooks::TFileDialog d;
    d.filter = FileDialogFilter(BackgroundPictureFilter);
    const QString file = ProjectHooks().OpenFileName(&window, d);
    if (file.isEmpty()) return;
    try {
        SetBG(file);
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()), TMsgDlgType::mtError, mbOK);
    }
}

void TBackgroundPicture::mnBGClipClick() {
    tools.pasteFromClipboard = true;
    palette.SbbImgepast->setIcon(PaletteGlyph(kClipSign));
    // Without a picture on the clipboard nothing changes and nothing is said.
    const QImage picture = ClipboardImage();
    if (picture.isNull()) return;
    tools.BImage.Assign(PictureForView(picture, LargestView));
    tools.BImageFile.clear();
    BGfile.clear();
    BackgroundOn = true;
    Redraw();
}

void TBackgroundPicture::NwidthClick(QObject* Sender) {
    const TBackgroundTools& b = tools;
    if (Sender == b.Nwidth || Sender == b.NHeight || Sender == b.NAll) {
        BGMode = static_cast<QAction*>(Sender)->data().toInt();
        SetBGStretChMode();
        BGStretch = true;
    } else if (Sender == palette.sbStretch) {
        BGStretch = !BGStretch;
    }
    if (BackgroundOn) Redraw();
}

void TBackgroundPicture::SBBimageOffClick() {
    if (!BackgroundOn) return;
    BGfile.clear();
    BackgroundOn = false;
    Redraw();
}
