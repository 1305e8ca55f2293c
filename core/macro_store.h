// The store of a document's script subs. The document module owns the one instance and empties it;
// filling, translating and running subs belong to the script module.
#pragma once

#include "core/bounded_array.h"
#include "core/dyn_array.h"
#include "core/formula_records.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

// One translated program line of a sub.
struct Tlineset {
    std::int32_t sourceLine = 0;   // index in the sub's TextType of the line that produced it
    std::int32_t Stype = 0;        // line kind code
    std::int32_t parameter = 0;    // integer operand
    QString msg;                   // text operand
    TarrayOfTTarvikfunction gfunc; // compiled argument formulas (0 to 4)
};

class TMacroCommandsub {
public:
    QString name;         // caption of its script button, the name Call finds
    QStringList TextType; // source lines, each beginning with "#"
    QString onparamtable; // token codes of the names whose change runs the sub
    bool OnmouseupExec = false;
    bool compiled = false;
    bool visible = false;
    DynArray<Tlineset> lines; // the index of an entry is its program counter

    void Clear();
    // The number of program lines.
    std::int32_t count() const { return static_cast<std::int32_t>(lines.size()); }
    // Writes program line index, growing the program to reach it. An empty gfunc1 leaves the
    // line's formulas as they are.
    void Setline(std::int32_t index, std::int32_t sourceL, std::int32_t Stype1,
                 std::int32_t parameter1, const QString& mesg1,
                 const TarrayOfTTarvikfunction& gfunc1);
};

constexpr int MacroSubSlots = 30;

class Tmacrocommand {
public:
    // Slots 0..29 are created by Init; slot 30 stays empty.
    BoundedArray<std::unique_ptr<TMacroCommandsub>, 0, MacroSubSlots> block;

    void Init();
    // Stores a new, untranslated sub in the next slot; a 31st sub is dropped silently.
    void Add(const QString& name1, const QStringList& texttype1);
    std::int32_t count() const { return lastno + 1; }
    // The script translator keeps its compiled subs in slots 0..n-1.
    void SetCount(std::int32_t n) { lastno = n - 1; }
    // Counts the rebuilds of the store, so that a running sub notices one under it.
    std::uint64_t Generation() const { return generation; }

private:
    std::int32_t lastno = -1; // last used slot; -1 when empty
    std::uint64_t generation = 0;
};

// The name of a sub from its first line: without the "#", the title after "//" when there is
// one, trimmed.
QString MacroSubName(const QString& line);
// The first stored sub named exactly `name`; index is left alone when there is none.
bool FindMacroSub(const QString& name, int& index);
