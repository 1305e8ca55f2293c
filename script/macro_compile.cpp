/*
 * Splits a note list into subs and compiles them into MacroCommands. The first loop scans line by
 * line and groups each run of script lines into a sub named after its first line. The second loop
 * translates each stored sub. The document hears of the script change only on success; the
 * parameter rows are re-notified once both loops have finished.
 */
#include "script/macro_compile.h"

#include "core/document_notice.h"
#include "core/document_tables.h"
#include "core/message_dialog.h"
#include "core/text_utils.h"
#include "script/macro_line_kind.h"
#include "script/macro_text.h"
#include "script/macro_translate.h"

namespace {

// "#", blanks, then "---": a separator between subs that belongs to none.
bool IsDashLine(const QString& line) {
    if (!line.startsWith(u'#')) return false;
    qsizetype b = 1;
    while (b < line.size() && line[b] == u' ') ++b;
    return line.mid(b).startsWith(QStringLiteral("---"));
}

bool BeginsSub(const QString& line) {
    return IsCommentLine(line) && !IsDashLine(line);
}

} // namespace

bool CompileMacroText(const QStringList& lines) {
    MacroCommands.Init();
    qsizetype i = 0;
    while (i < lines.size()) {
        const QString first = FullWidthSpaceToSpace(lines[i]);
        // The first line is full-width-converted before it is classified, and a syntax error ends
        // compilation at once: subs already added stay in the store untranslated, and no notice is
        // sent.
        if (MacroLineKind(first) == mk::SyntaxError) {
            MsgBox(QStringLiteral("文法エラー：") + StripScriptMark(first), TMsgDlgType::mtWarning,
                   mbOK);
            return false;
        }
        if (!BeginsSub(lines[i])) {
            ++i;
            continue;
        }
        QStringList text{first};
        for (++i; i < lines.size() && BeginsSub(lines[i]); ++i)
            text << FullWidthSpaceToSpace(lines[i]);
        ++i; // the line that ended the sub belongs to none
        MacroCommands.Add(MacroSubName(first), text);
    }
    bool result = true;
    // Every sub is translated even after one fails, so the result is false as soon as any one of
    // them is not compiled.
    for (int k = 0; k < MacroCommands.count(); ++k) {
        MacroTranslate(*MacroCommands.block[k]);
        if (!MacroCommands.block[k]->compiled) result = false;
    }
    if (result) NotifyDocument(TDocumentChange::Scripts);
    NotifyObjects(TRowKind::Param);
    return result;
}

void CompileDocumentScripts() {
    // A successful compile has already notified the document, so nothing more is needed.
    if (CompileMacroText(MemoLines)) return;
    // No sub is kept, and the buttons of the subs before go with them.
    MacroCommands.Init();
    NotifyDocument(TDocumentChange::Scripts);
}
