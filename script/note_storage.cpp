#include "script/note_storage.h"

#include "core/text_utils.h"
#include "script/sticker_parse.h"

namespace {

// A script page line is stored with "#" in front unless it is blank or begins with "#" itself.
bool StoredAsTyped(const QString& ScriptLine) {
    return ScriptLine.trimmed().isEmpty() || IsCommentLine(ScriptLine);
}

} // namespace

QStringList BuildNoteList(const QStringList& StickerLines, const QStringList& ScriptLines) {
    QStringList out;
    out.reserve(StickerLines.size() + ScriptLines.size());
    for (const QString& s : StickerLines)
        out.append(IsCommentLine(s) ? u' ' + s : s);
    for (const QString& s : ScriptLines)
        out.append(StoredAsTyped(s) ? s : u'#' + s);
    return out;
}

TNotePages SplitNoteList(const QStringList& Lines) {
    TNotePages pages;
    const auto toStickers = [&pages](const QString& s) {
        pages.Stickers.append(s.startsWith(QStringLiteral(" #")) ? s.mid(1) : s);
    };
    bool afterScript = false;
    qsizetype i = 0;
    while (i < Lines.size()) {
        if (IsCommentLine(Lines[i])) {
            // Shown without its "#" where storing puts the "#" back.
            const QString rest = Lines[i].mid(1);
            pages.Script.append(StoredAsTyped(rest) ? Lines[i] : rest);
            afterScript = true;
            ++i;
            continue;
        }
        // A run of other lines, and whether it holds only blank lines.
        qsizetype end = i;
        bool blank = true;
        while (end < Lines.size() && !IsCommentLine(Lines[end])) {
            blank = blank && IsBlankLine(Lines[end]);
            ++end;
        }
        if (afterScript && blank) {
            for (qsizetype k = i; k < end; ++k) pages.Script.append(Lines[k]);
        } else {
            for (qsizetype k = i; k < end; ++k) toStickers(Lines[k]);
            if (afterScript && end < Lines.size()) pages.Script.append(QString());
        }
        i = end;
    }
    return pages;
}
