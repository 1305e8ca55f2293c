#include "datapanel/background_copy.h"

#include "core/message_dialog.h"
#include "core/project_globals.h"
#include "datapanel/replace_question.h"
#include "platform/file_replace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

bool SameBytes(const QString& a, const QString& b) {
    QFile fa(a), fb(b);
    if (fa.size() != fb.size()) return false;
    return fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly) &&
           fa.readAll() == fb.readAll();
}

// Writes the picture to `target` in one piece, so that a copy broken off leaves the file there
// as it was; a link at that name is replaced itself. The copy is no more open than the picture
// nor than the project file `projectFile`, and takes that file's owner and group where it may.
// Empty on success, else the reason.
QString CopyPicture(const QString& source, const QString& target, const QString& projectFile) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return in.errorString();
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) return in.errorString();
    const std::optional<TFileAccess> picture = FileAccessOf(source);
    QString reason;
    return ReplaceFile(target, bytes, &reason,
                       {.links = TLinkAtName::Replace,
                        .like = FileAccessOf(projectFile),
                        .modeLimit = picture ? picture->mode : mode_t(0777)})
               ? QString()
               : reason;
}

// Whether the picture may be copied to `there`: nothing stands there, or the user agrees to
// replace the picture there, or a link there, also one that leads nowhere, named with where it
// leads: the copy replaces the link, never what it names.
bool MayCopyTo(const QFileInfo& there) {
    if (there.isSymLink())
        return MayReplaceLink(QStringLiteral("プロジェクトのフォルダに同じ名前のリンクがあります。"
                                             "リンク先には書き込まず、リンクを背景の画像で置き換えますか"),
                              there.filePath());
    return !there.exists() ||
           MsgBox(QStringLiteral("プロジェクトのフォルダに同じ名前の別の画像があります。"
                                 "背景の画像で置き換えますか\n") +
                      there.filePath(),
                  TMsgDlgType::mtConfirmation, mbYes | mbNo);
}

} // namespace

void CopyBackgroundBesideProject(const QString& projectFile) {
    if (BGfile.isEmpty()) return;
    const QFileInfo source(BGfile);
    // A picture that is not there has nothing to copy; the project keeps naming it.
    if (!source.isFile()) return;
    const QDir folder = QFileInfo(FileBehindLink(projectFile)).absoluteDir();
    // The project file stores the name alone: the name the picture has in the folder, when it
    // lies there.
    const QFileInfo found(source.canonicalFilePath());
    if (found.absoluteDir().canonicalPath() == folder.canonicalPath()) {
        BGfile = folder.filePath(found.fileName());
        return;
    }
    const QString target = folder.filePath(source.fileName());
    const QFileInfo there(target);
    if (there.exists() && there.canonicalFilePath() == source.canonicalFilePath()) return;
    const bool copyNeeded = !there.exists() || !SameBytes(BGfile, target);
    if (copyNeeded && !MayCopyTo(there)) {
        MsgBox(QStringLiteral("背景の画像はコピーしませんでした。このプロジェクトを開くと、フォルダにある同じ名前の画像が背景になります\n") +
                   target,
               TMsgDlgType::mtInformation, mbOK);
        return;
    }
    if (copyNeeded) {
        const QString reason = CopyPicture(BGfile, target, projectFile);
        if (!reason.isEmpty()) {
            MsgBox(QStringLiteral("背景の画像をコピーできませんでした\n") + target + u'\n' + reason,
                   TMsgDlgType::mtError, mbOK);
            return;
        }
    }
    BGfile = target;
}

void ReportMissingBackground() {
    if (BGfile.isEmpty() || QFileInfo(BGfile).isFile()) return;
    MsgBox(QStringLiteral("背景の画像がありません\n") + BGfile, TMsgDlgType::mtWarning, mbOK);
}
