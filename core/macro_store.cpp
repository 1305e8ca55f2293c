/*
 * Holds script subs in fixed slots. Init creates or empties every slot and bumps the generation,
 * Add fills the next free slot with a named, untranslated sub, and Setline writes translated lines
 * into one sub.
 */
#include "core/macro_store.h"

#include "core/document_tables.h"

void TMacroCommandsub::Clear() {
    lines.clear();
    name.clear();
    TextType.clear();
    compiled = false;
    onparamtable.clear();
    visible = false;
    OnmouseupExec = false;
}

void TMacroCommandsub::Setline(std::int32_t index, std::int32_t sourceL, std::int32_t Stype1,
                               std::int32_t parameter1, const QString& mesg1,
                               const TarrayOfTTarvikfunction& gfunc1) {
    if (index < 0) return;
    if (count() <= index) lines.resize(static_cast<std::size_t>(index) + 1);
    Tlineset& line = lines[index];
    line.sourceLine = sourceL;
    line.Stype = Stype1;
    line.parameter = parameter1;
    line.msg = mesg1;
    if (!gfunc1.empty()) line.gfunc = gfunc1;
}

void Tmacrocommand::Init() {
    ++generation;
    lastno = -1;
    // Existing slot objects are cleared in place rather than replaced, so a TMacroCommandsub keeps
    // its address across Init.
    for (int k = 0; k < MacroSubSlots; ++k) {
        if (!block[k]) block[k] = std::make_unique<TMacroCommandsub>();
        block[k]->Clear();
    }
}

void Tmacrocommand::Add(const QString& name1, const QStringList& texttype1) {
    // With lastno at 29, every slot is used and count() stays 30.
    if (lastno >= MacroSubSlots - 1) return;
    ++lastno;
    if (!block[lastno]) block[lastno] = std::make_unique<TMacroCommandsub>();
    TMacroCommandsub& sub = *block[lastno];
    sub.Clear();
    sub.name = name1;
    sub.TextType = texttype1;
    sub.compiled = false;
    sub.onparamtable.clear();
    sub.visible = true;
}

QString MacroSubName(const QString& line) {
    // Example: "#x // Draw" gives "Draw", and "#Draw" gives "Draw".
    QString s = line.startsWith(u'#') ? line.mid(1) : line;
    const qsizetype comment = s.indexOf(QStringLiteral("//"));
    if (comment >= 0) s = s.mid(comment + 2);
    return s.trimmed();
}

bool FindMacroSub(const QString& name, int& index) {
    // Only slots below count() are searched, so subs beyond a lowered SetCount are not found.
    for (int k = 0; k < MacroCommands.count(); ++k) {
        if (MacroCommands.block[k] && MacroCommands.block[k]->name == name) {
            index = k;
            return true;
        }
    }
    return false;
}
