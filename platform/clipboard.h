// The system clipboard: text, pictures, and bytes under a MIME type.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

void SetClipboardText(const QString& text);
QString ClipboardText();
bool ClipboardHasText();

void SetClipboardImage(const QImage& image);
// A null image when the clipboard holds no picture or one larger than picture files may be
// (platform/picture_file.h).
QImage ClipboardImage();
bool ClipboardHasImage();

// Replaces the clipboard's content with one entry holding the bytes under the type and the
// picture, so that a program that knows neither takes the other.
void SetClipboardMime(const QString& mimeType, const QByteArray& data, const QImage& image);

// Replaces the clipboard's content with the bytes under the type.
void SetClipboardData(const QString& mimeType, const QByteArray& data);
// Empty when the clipboard holds nothing of that type.
QByteArray ClipboardData(const QString& mimeType);
bool ClipboardHasFormat(const QString& mimeType);
