// The manuals of the help menu: files in the program folder, opened with the desktop's viewer.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

inline const QString PdfManual = QStringLiteral("tarvik_manual.pdf");
inline const QString HtmlManual = QStringLiteral("html/index.html");

// Whether the manual `file` (relative to the program folder) exists.
bool ManualExists(const QString& file);

// Opens the manual `file` of the program folder; a missing one is reported.
void ShowHtmlHint(const QString& file);

// Opens a local file's URL with the desktop; tests record the request instead.
std::function<void(const QUrl&)>& ManualOpener();
