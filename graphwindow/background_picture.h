// The background picture and the palette's background sheet: the picture's holder, the source
// menu of the paste button (a file or the clipboard), the stretch menu and the clear button.
#pragma once

#include "platform/bitmap.h"
#include "platform/shown_picture.h"

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QWidget;
struct TToolPalette;

struct TBackgroundTools {
    TShownPicture BImage; // the picture, as large as a view shows it; empty until one is loaded
    QString BImageFile;   // the file BImage was read from; empty for a picture pasted
    QMenu* PopupBG = nullptr;
    QAction* mnBGFile = nullptr;
    QAction* mnBGClip = nullptr;
    QMenu* pmBGStretch = nullptr;
    QAction* Nwidth = nullptr; // stretch modes 1, 2, 3
    QAction* NHeight = nullptr;
    QAction* NAll = nullptr;
    bool pasteFromClipboard =
        false; // the paste button repeats the clipboard item, else the file item
};

// The background picture of the graph window: loaded from a file or taken from the clipboard,
// laid under the graph by the renderer at its own size or stretched by BGMode, and cleared;
// the handlers of the background sheet's buttons and menus.
class TBackgroundPicture final : public QObject {
public:
    // Builds the sheet's menus on the palette's buttons and offers the picture to the renderer.
    TBackgroundPicture(QWidget& window, TToolPalette& palette);
    ~TBackgroundPicture() override;
    TBackgroundPicture(const TBackgroundPicture&) = delete;
    TBackgroundPicture& operator=(const TBackgroundPicture&) = delete;

    // Loading from a file (a missing file hides the picture; an unreadable one, or a name that is
    // no regular file, throws, keeping the picture; a reading stopped by Esc or a close keeps it
    // and its file name without a word, unless the document already names the file stopped, as
    // at an opening: then no picture is shown), for callers that cannot take the error (reported,
    // no background left), from
    // the clipboard; the stretch mode's glyph; the menus' and buttons' handlers (Sender: a
    // stretch item or sbStretch).
    void SetBG(const QString& filename);
    void SetBGReported(const QString& filename);
    void SetBGStretChMode();
    void mnBGFileClick();
    void mnBGClipClick();
    void NwidthClick(QObject* Sender);
    void SBBimageOffClick();
    // The paste button's source and the stretch glyph as after creation.
    void ResetBackgroundTools();

    const TBackgroundTools& Tools() const { return tools; }
    // The work picture of laying the picture under the graph, at the size of the view.
    TBitmap& Imgbackup2() { return work; }

private:
    void FillBackgroundTools();

    QWidget& window;
    TToolPalette& palette;
    TBackgroundTools tools;
    TBitmap work;
};

// The open dialog's filter, as "description|patterns|..." pairs.
inline const QString BackgroundPictureFilter =
    QStringLiteral("すべてのﾌｧｲﾙ "
                   "(*.bmp;*.png;*.emf;*.wmf,*.jpg,*.gif)|*.bmp;*.png;*.emf;*.wmf;*.jpg;*.gif|"
                   "JPEG (*.jpg)|*.jpg|BitMap "
                   "(*.bmp)|*.bmp|Gif(*.gif)|*.gif|PNG(*.png)|*.png");
