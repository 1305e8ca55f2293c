// Reading the project text token by token, shared by the reader of the current layout and the
// steps for older layouts: every value with the default it keeps when the token is missing or
// does not convert, ranges checked, and the end of the text inside a section as damage.
#pragma once

#include "core/numeric.h"
#include "core/string_data.h"
#include "document/project_section_titles.h"

#include <QString>

#include <algorithm>
#include <cstdint>

// The text is damaged beyond reading; what was read so far stays. The cause, for the user.
struct ProjectTextDamaged {
    QString cause;
};

template <typename T> bool InRange(T v, T lo, T hi) {
    return v >= lo && v <= hi;
}

class TProjectTokens {
public:
    static constexpr std::int32_t White = 0xFFFFFF;
    // A line beginning so separates the sections.
    static inline const QString BlockMark = QStringLiteral("--------");

    // Reads buffer, whose lines it shares without copying them; FileForm: numbers and formulas
    // are spelled with '.' and ','.
    TProjectTokens(const TstringData& buffer, bool FileForm) : fileForm_(FileForm) {
        static_cast<QStringList&>(d_) = buffer;
        d_.open();
    }

    // A line of the section's own build (a title, a label, a line of values) that must be there:
    // the end of the buffer, or a separator, which would have the section read on in the next
    // one's lines, is damage.
    void Need() {
        if (d_.AtEnd() || d_.RestStartsWith(BlockMark)) CutShort();
    }
    // A line of free text (a formula, a caption, a note line): whatever it says is its text.
    void NeedText() {
        if (d_.AtEnd()) CutShort();
    }
    void SkipLine() {
        Need();
        d_.readln();
    }
    void SkipTextLine() {
        NeedText();
        d_.readln();
    }
    // A section's title. Its wording is not asked for, but another section's title in its place
    // shows that this section and its separator are lost: nothing of the next section is taken
    // for this one.
    void Title(QStringView own) {
        section_ = own.toString();
        Need();
        if (SectionTitle::IsOtherTitle(d_.CurrentLine(), own)) CutShort();
        d_.readln();
    }
    // The section being read, by its title; empty before the first.
    const QString& Section() const { return section_; }

    // Damage, named with the section: the text ends inside it, or its lines end early (the next
    // section's separator or title where a line of its own is due).
    [[noreturn]] void CutShort() const {
        throw ProjectTextDamaged{
            d_.AtEnd() ? QStringLiteral("ファイルが「%1」の途中で終わっています").arg(section_)
                       : QStringLiteral("「%1」の行が足りません").arg(section_)};
    }
    // A count of the section beyond what its table holds.
    [[noreturn]] void CountPast(std::int64_t count, int most) const {
        throw ProjectTextDamaged{
            QStringLiteral("「%1」の数 %2 は %3 までです").arg(section_).arg(count).arg(most)};
    }
    // A value of the section that nothing can hold.
    [[noreturn]] void OutOfRange(std::int64_t value) const {
        throw ProjectTextDamaged{
            QStringLiteral("「%1」の値 %2 は範囲外です").arg(section_).arg(value)};
    }
    void EndLine() { d_.readln(); }
    // Whether tokens remain on the current line; a count on a line stops there.
    bool LineHasMore() const {
        const QStringView rest = d_.Rest();
        return std::any_of(rest.begin(), rest.end(), [](QChar c) { return c > u' '; });
    }

    std::int32_t Int(std::int32_t Default) {
        std::int32_t v = Default;
        d_.read(v);
        return v;
    }
    // An integer that must lie in lo..hi; anything else gives Default.
    std::int32_t Ranged(std::int32_t Default, std::int32_t lo, std::int32_t hi) {
        const std::int32_t v = Int(Default);
        return InRange(v, lo, hi) ? v : Default;
    }
    std::uint8_t Byte(std::uint8_t Default, std::uint8_t lo = 0, std::uint8_t hi = 255) {
        return static_cast<std::uint8_t>(Ranged(Default, lo, hi));
    }
    std::int32_t Colour(std::int32_t Default) { return Ranged(Default, 0, White); }
    bool Bool(bool Default) {
        bool v = Default;
        d_.read(v);
        return v;
    }
    Extended Real(Extended Default) {
        Extended v = Default;
        d_.read(v);
        return v;
    }
    QString Text() {
        QString s;
        d_.read(s);
        return s;
    }
    // A formula text: a saved file holds '.' and ',', the document the locale's separators.
    QString FormulaText(const QString& s) const { return fileForm_ ? ToLocaleSeparators(s) : s; }

protected:
    TstringData d_;
    bool fileForm_;
    QString section_;
};
