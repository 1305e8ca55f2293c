/*
 * Maps the face names documents use to installed faces, turns Symbol-encoded text into Unicode,
 * and builds and measures Qt fonts for canvas fonts. SymbolToUnicode sends codes 0x20..0x7E to
 * SymbolLow and 0xA0..0xFE to kSymbolHigh, and DisplayText applies it to every character of Symbol
 * text. MakeQFont and MeasureText keep what they build in function-local maps, each emptied whole
 * at its limit.
 */
#include "platform/fonts.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace {

struct FaceSubstitute {
    const char16_t* requested;
    const char16_t* installed;
};

// Matched case-insensitively by SubstituteFace; a requested name not listed is used as it is.
constexpr std::array<FaceSubstitute, 4> kFaces{{
    {u"Times New Roman", u"Liberation Serif"},
    {u"Symbol", u"Liberation Serif"},
    {u"ＭＳ Ｐゴシック", u"IPAPGothic"},
    {u"ＭＳ Ｐ明朝", u"IPAPMincho"},
}};

// Symbol encoding 0xA0..0xFE; 0 where no Unicode character corresponds.
constexpr std::array<char16_t, 95> kSymbolHigh{
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194,
    0x2190, 0x2191, 0x2192, 0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5, 0x2135, 0x2111, 0x211C, 0x2118,
    0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x00B7, 0x00AC, 0x2227, 0x2228, 0x21D4,
    0x21D0, 0x21D1, 0x21D2, 0x21D3, 0x25CA, 0x27E8, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C,
    0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA, 0,      0x27E9, 0x222B, 0x2320,
    0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD};

// Symbol encoding 0x20..0x7E; the ASCII punctuation and digits that are not listed stay.
char16_t SymbolLow(char16_t c) {
    switch (c) {
    case 0x22: return 0x2200;
    case 0x24: return 0x2203;
    case 0x27: return 0x220B;
    case 0x2A: return 0x2217;
    case 0x2D: return 0x2212;
    case 0x40: return 0x2245;
    case 0x5C: return 0x2234;
    case 0x5E: return 0x22A5;
    case 0x60: return 0x203E;
    case 0x7E: return 0x223C;
    default: break;
    }
    // Greek letters in the Latin letter positions.
    static constexpr char16_t upper[26] = {0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393,
                                           0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D,
                                           0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5,
                                           0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396};
    static constexpr char16_t lower[26] = {0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
                                           0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD,
                                           0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5,
                                           0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6};
    // Indexed by distance from 'A' or 'a': 0x61 reads lower[0], 0x7A reads lower[25], one entry
    // per letter.
    if (c >= u'A' && c <= u'Z') return upper[c - u'A'];
    if (c >= u'a' && c <= u'z') return lower[c - u'a'];
    return c;
}

} // namespace

QString SubstituteFace(const QString& face) {
    for (const auto& f : kFaces)
        if (face.compare(QString::fromUtf16(f.requested), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(f.installed);
    return face;
}

QString LatinFaceName(const QString& face) {
    struct Names {
        const char16_t* face;
        const char16_t* latin;
    };
    static constexpr Names kLatin[] = {
        {u"ＭＳ Ｐゴシック", u"MS PGothic"},
        {u"ＭＳ Ｐ明朝", u"MS PMincho"},
    };
    // An exact, case-sensitive match, unlike SubstituteFace: the full-width names must match code
    // unit for code unit.
    for (const Names& n : kLatin)
        if (face == QString::fromUtf16(n.face)) return QString::fromUtf16(n.latin);
    return face;
}

bool IsSymbolFace(const QString& face) {
    return face.compare(QStringLiteral("Symbol"), Qt::CaseInsensitive) == 0;
}

char16_t SymbolToUnicode(char16_t code) {
    char16_t c = code;
    // The same Symbol codes shifted up by 0xF000: 0xF061 becomes 0x61 and is mapped like 0x61.
    if (c >= 0xF020 && c <= 0xF0FE) c = char16_t(c - 0xF000);
    if (c >= 0x20 && c <= 0x7E) return SymbolLow(c);
    if (c >= 0xA0 && c <= 0xFE) {
        const char16_t u = kSymbolHigh[c - 0xA0];
        // A zero entry, as at 0xF0, returns the code as passed in, keeping its 0xF000 offset if it
        // had one; codes 0x7F..0x9F also come back unchanged.
        return u != 0 ? u : code;
    }
    return code;
}

QString DisplayText(const TFont& font, const QString& text) {
    if (!IsSymbolFace(font.Name)) return text;
    QString out = text;
    for (QChar& ch : out) ch = QChar(SymbolToUnicode(ch.unicode()));
    return out;
}

TFont MetafileTextFont(const TFont& font) {
    if (!IsSymbolFace(font.Name)) return font;
    TFont serif = font;
    // When this font is built here, BuildQFont passes the name through SubstituteFace, which gives
    // the installed serif face.
    serif.Name = QStringLiteral("Times New Roman");
    serif.Charset = DEFAULT_CHARSET;
    return serif;
}

namespace {

QFont BuildQFont(const TFont& font) {
    QFont q(SubstituteFace(font.Name));
    q.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
    q.setHintingPreference(QFont::PreferFullHinting);
    q.setBold((font.Style & fsBold) != 0);
    q.setItalic((font.Style & fsItalic) != 0);
    q.setUnderline((font.Style & fsUnderline) != 0);
    q.setStrikeOut((font.Style & fsStrikeOut) != 0);
    // Height 0 falls back to 11 pixels; a negative height is the em size itself, so -13 gives 13.
    int pixels = 11;
    if (font.Height < 0) {
        pixels = -font.Height;
    } else if (font.Height > 0) {
        // A positive height is the whole cell: scale the em so that ascent + descent fit it.
        q.setPixelSize(1000);
        // Measured at 1000 pixels for precision: Height 20 with a cell of 1150 gives lround(20000
        // / 1150) = 17. A face measuring no height takes Height as the em.
        const double cell = QFontMetricsF(q).height();
        pixels = cell > 0 ? int(std::lround(font.Height * 1000.0 / cell)) : font.Height;
    }
    // Whatever the height, the size stays between 1 and 32767 pixels: a height of -40000 gives
    // 32767.
    q.setPixelSize(std::clamp(pixels, 1, 32767));
    // Stretch is Width as a percentage of the face's average width at the chosen size: Width 6
    // against 8 gives 75, clamped to 1..4000. Width 0 leaves the stretch untouched.
    if (font.Width > 0) {
        const double natural = QFontMetricsF(q).averageCharWidth();
        if (natural > 0)
            q.setStretch(std::clamp(int(std::lround(100.0 * font.Width / natural)), 1, 4000));
    }
    return q;
}

struct FontKey {
    QString name;
    int height;
    int width;
    std::uint8_t style;
    bool operator==(const FontKey&) const = default;
};

// Multiplies and shifts the fields apart before the XOR; keys that hash alike are still told apart
// by operator==, so a collision only slows a lookup.
struct FontKeyHash {
    std::size_t operator()(const FontKey& k) const {
        return qHash(k.name) ^ (std::size_t(std::uint32_t(k.height)) * 0x9E3779B1u) ^
               (std::size_t(std::uint32_t(k.width)) << 20) ^ (std::size_t(k.style) << 12);
    }
};

struct TextKey {
    FontKey font;
    QString text;
    bool operator==(const TextKey&) const = default;
};

struct TextKeyHash {
    std::size_t operator()(const TextKey& k) const {
        return FontKeyHash{}(k.font) ^ (qHash(k.text) * 0x9E3779B97F4A7C15u);
    }
};

} // namespace

// Building a font with a character width measures the face, and formulas are measured on every
// repaint and keystroke, so the fonts are kept by face, height, width and style.
QFont MakeQFont(const TFont& font) {
    // Lives for the whole process and is shared by every caller; at 512 fonts it is emptied whole,
    // so the next lookups rebuild the fonts still in use.
    static std::unordered_map<FontKey, QFont, FontKeyHash> cache;
    const FontKey key{font.Name, font.Height, font.Width, font.Style};
    if (const auto it = cache.find(key); it != cache.end()) return it->second;
    if (cache.size() >= 512) cache.clear();
    return cache.emplace(key, BuildQFont(font)).first->second;
}

TextMetrics MeasureText(const TFont& font, const QString& text) {
    static std::unordered_map<TextKey, TextMetrics, TextKeyHash> cache;
    // Keyed by the text as given, not as displayed, so Symbol text is mapped only on a miss.
    TextKey key{FontKey{font.Name, font.Height, font.Width, font.Style}, text};
    if (const auto it = cache.find(key); it != cache.end()) return it->second;
    if (cache.size() >= 8192) cache.clear();
    const QFontMetrics fm(MakeQFont(font));
    const QString shown = DisplayText(font, text);
    // boundingRect is relative to the baseline; moving it down by the ascent makes it relative to
    // the cell's top-left: an ink top of -9 with ascent 11 becomes 2.
    const TextMetrics m{fm.horizontalAdvance(shown), fm.height(), fm.ascent(),
                        fm.boundingRect(shown).translated(0, fm.ascent())};
    cache.emplace(std::move(key), m);
    return m;
}

int TextAdvance(const TFont& font, const QString& text) {
    return MeasureText(font, text).advance;
}

int FontLineHeight(const TFont& font) {
    return QFontMetrics(MakeQFont(font)).height();
}
