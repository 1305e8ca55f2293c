/*
 * Resolves each manual name against ProgramFolder and only checks it is a file; ShowHtmlHint
 * reports a missing one, else passes its local-file URL to the replaceable opener, which defaults
 * to QDesktopServices.
 */
#include "datapanel/help_menu.h"

#include "core/message_dialog.h"
#include "core/window_offsets.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace {

QString ManualPath(const QString& file) {
    return QDir(ProgramFolder).filePath(file);
}

} // namespace

std::function<void(const QUrl&)>& ManualOpener() {
    static std::function<void(const QUrl&)> opener = [](const QUrl& url) {
        QDesktopServices::openUrl(url);
    };
    return opener;
}

bool ManualExists(const QString& file) {
    return QFileInfo(ManualPath(file)).isFile();
}

void ShowHtmlHint(const QString& file) {
    if (!ManualExists(file)) {
        MsgBox(QStringLiteral("ヘルプファイルがありません"), TMsgDlgType::mtError, mbOK);
        return;
    }
    ManualOpener()(QUrl::fromLocalFile(ManualPath(file)));
}
