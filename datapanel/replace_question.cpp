/*
 * Decides whether a save may overwrite a file. MayReplace asks only when the written file exists
 * and LinkedFile resolves it to a different file than the asked path. MayReplaceLink always asks,
 * showing where the link leads.
 */
#include "datapanel/replace_question.h"

#include "core/message_dialog.h"
#include "platform/file_replace.h"

#include <QFileInfo>

bool MayReplace(const QString& Asked, const QString& Written) {
    const QFileInfo written(Written);
    if (!written.exists() ||
        LinkedFile(written.absoluteFilePath()) == LinkedFile(QFileInfo(Asked).absoluteFilePath()))
        return true;
    return MsgBox(QStringLiteral("同じ名前のファイルがあります。置き換えますか\n") + Written,
                  TMsgDlgType::mtConfirmation, mbYes | mbNo);
}

bool MayReplaceLink(const QString& question, const QString& link) {
    return MsgBox(question + u'\n' + link + QStringLiteral("\n→ ") + LinkEnd(link),
                  TMsgDlgType::mtConfirmation, mbYes | mbNo);
}
