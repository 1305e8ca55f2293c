/*
 * Thin wrappers over Qt's application clipboard. Readers go through Content(), which can be null,
 * so every query checks it before use. Each writer builds a fresh QMimeData and hands it to the
 * clipboard, replacing everything the clipboard held before.
 */
#include "platform/clipboard.h"

#include "platform/picture_file.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {
const QMimeData* Content() {
    return QGuiApplication::clipboard()->mimeData();
}
} // namespace

void SetClipboardText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

QString ClipboardText() {
    return QGuiApplication::clipboard()->text();
}

bool ClipboardHasText() {
    const QMimeData* m = Content();
    return m && m->hasText();
}

void SetClipboardImage(const QImage& image) {
    QGuiApplication::clipboard()->setImage(image);
}

QImage ClipboardImage() {
    // The picture is checked against the same size caps as pictures read from files; one that is
    // too large comes back as a null image.
    const QImage picture = QGuiApplication::clipboard()->image();
    // Held to the caps of pictures read from files before anyone copies it.
    return PictureSizeAllowed(picture.size()) ? picture : QImage();
}

bool ClipboardHasImage() {
    const QMimeData* m = Content();
    return m && m->hasImage();
}

void SetClipboardMime(const QString& mimeType, const QByteArray& data, const QImage& image) {
    // Qt's clipboard takes ownership of the object passed to setMimeData, so it is not deleted
    // here.
    auto* m = new QMimeData;
    m->setData(mimeType, data);
    m->setImageData(image);
    QGuiApplication::clipboard()->setMimeData(m);
}

void SetClipboardData(const QString& mimeType, const QByteArray& data) {
    // The clipboard also takes ownership of this object.
    auto* m = new QMimeData;
    m->setData(mimeType, data);
    QGuiApplication::clipboard()->setMimeData(m);
}

QByteArray ClipboardData(const QString& mimeType) {
    const QMimeData* m = Content();
    return m ? m->data(mimeType) : QByteArray();
}

bool ClipboardHasFormat(const QString& mimeType) {
    const QMimeData* m = Content();
    return m && m->hasFormat(mimeType);
}
