#include "script/sticker_parse.h"

#include "core/document_tables.h"
#include "engine/compile_entry.h"

#include <optional>
#include <vector>

namespace {

constexpr int Slots = 11;

// A compacted line: text, or the separator between two stickers.
using CompactLine = std::optional<QString>;

bool AllBlank(const QStringList& lines) {
    for (const QString& s : lines)
        if (!IsBlankLine(s)) return false;
    return true;
}

// Script lines dropped, comment lines emptied, runs of two or more empty lines turned into one
// separator.
std::vector<CompactLine> Compact(const QStringList& Lines) {
    QStringList filtered;
    for (const QString& s : Lines) {
        if (s.startsWith(u'#')) continue;
        filtered.append(s.startsWith(QStringLiteral("//")) ? QString() : s);
    }
    std::vector<CompactLine> out;
    for (qsizetype i = 0; i < filtered.size();) {
        if (!filtered[i].isEmpty()) {
            out.emplace_back(filtered[i++]);
            continue;
        }
        qsizetype run = 0;
        while (i + run < filtered.size() && filtered[i + run].isEmpty()) ++run;
        if (run >= 2)
            out.emplace_back(std::nullopt);
        else
            out.emplace_back(QString());
        i += run;
    }
    return out;
}

// The expressions of the value markers "!{...}" and "?{...}" of a line: each up to the next "}"
// (without one, the rest of the line less its last character), cut before the first "|".
QStringList ValueExpressions(const QString& line) {
    QStringList out;
    const qsizetype n = line.size();
    for (qsizetype p = 0; p + 2 < n; ++p) {
        if ((line[p] != u'!' && line[p] != u'?') || line[p + 1] != u'{') continue;
        const qsizetype start = p + 2;
        const qsizetype close = line.indexOf(u'}', start);
        QString expr = close >= 0 ? line.mid(start, close - start) : line.mid(start, n - start - 1);
        if (const qsizetype bar = expr.indexOf(u'|'); bar >= 0) expr.truncate(bar);
        out.append(expr);
    }
    return out;
}

} // namespace

bool IsBlankLine(const QString& S) {
    for (QChar c : S)
        if (c.unicode() > u' ') return false;
    return true;
}

void ParseMemo(const QStringList& Lines) {
    TMemoStr& m = MemoStr;
    for (int i = 1; i <= Slots; ++i) m.block[i].clear();
    int k = 1;
    const std::vector<CompactLine> lines = Compact(Lines);
    for (std::size_t i = 0; i < lines.size() && k < Slots; ++i) {
        if (lines[i]) {
            m.block[k].append(*lines[i]);
        } else if (!m.block[k].isEmpty()) {
            // A block of blank lines between two separators takes no slot.
            if (AllBlank(m.block[k]))
                m.block[k].clear();
            else
                ++k;
        }
    }
    if (AllBlank(m.block[k])) m.block[k].clear();
    if (m.block[k].isEmpty()) --k;
    m.count = k;

    for (int i = 1; i <= Slots; ++i) {
        m.btable[i] = m.table[i];
        m.table[i].clear();
    }
    for (int i = 1; i <= m.count; ++i) m.table[i] = m.block[i].first();

    for (int i = 1; i <= Slots; ++i) {
        QStringList& b = m.block[i];
        while (!b.isEmpty() && IsBlankLine(b.last())) b.removeLast();
    }

    for (int i = 1; i <= Slots; ++i) {
        m.memofunction[i].clear();
        for (const QString& line : m.block[i]) {
            for (const QString& expr : ValueExpressions(line)) {
                TTarvikfunction f;
                f.TextType = expr;
                CompileFormulaText(f, -2);
                m.memofunction[i] += QString::fromStdU16String(f.DispType);
            }
        }
    }
}
