// Writing a recording as a placeable Windows metafile through libuemf. Coordinates are 16-bit
// in this format and text is 8-bit: Latin-1, or Shift-JIS with the Japanese character set for
// text (or a face name) beyond Latin-1; Symbol text in the serif face where Windows-1252 has
// its characters, in Symbol codes where it has not.
#include "platform/metafile.h"

#include "platform/file_replace.h"
#include "platform/fonts.h"
#include "platform/metafile_codes.h"
#include "platform/metafile_dib.h"
#include "platform/metafile_memory.h"
#include "platform/shift_jis.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <uwmf.h>
#include <vector>

namespace {

U_COLORREF Ref(TColor c) {
    return colorref3_set(uint8_t(GetRValue(c)), uint8_t(GetGValue(c)), uint8_t(GetBValue(c)));
}
int16_t C16(int v) {
    return int16_t(std::clamp(v, -32768, 32767));
}

bool IsLatin1(const QString& s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 256; });
}

// Text as 8-bit characters for the font's character set: Latin-1 as it is, Shift-JIS
// otherwise. byteCounts gets the number of bytes of each character.
QByteArray EightBit(const QString& text, bool shiftJis, std::vector<int>& byteCounts) {
    if (shiftJis) return EncodeShiftJis(text, &byteCounts);
    QByteArray out;
    byteCounts.assign(std::size_t(text.size()), 1);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        out.append(u < 256 ? char(u) : '?');
    }
    return out;
}

// A piece of Symbol text that goes out in one font: from `first`, `count` characters.
struct SymbolRun {
    bool symbol = false;
    qsizetype first = 0;
    qsizetype count = 0;
    QByteArray bytes;
};

// Symbol text split as other programs draw it the way the screen does: what Windows-1252 has
// (digits, signs, the minus sign as the en dash, which it lacks) in the serif face, the rest
// (Greek letters, relations, arrows) in Symbol.
std::vector<SymbolRun> SymbolRuns(const QString& text) {
    std::vector<SymbolRun> runs;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t code = text[i].unicode();
        const char16_t u = SymbolToUnicode(code);
        const bool ansi = (u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u <= 0xFF) || u == 0x2212;
        if (runs.empty() || runs.back().symbol == ansi) runs.push_back({!ansi, i, 0, {}});
        runs.back().count++;
        runs.back().bytes.append(!ansi ? char(code & 0xFF) : u == 0x2212 ? '\x96' : char(u));
    }
    return runs;
}

// The most points a polyline or polygon record holds, for readers with fixed buffers.
constexpr std::size_t kMaxPoints = 8000;

class WmfWriter {
public:
    // A picture wider or taller than 16-bit coordinates reach is written at a whole fraction
    // 1/k of its pixel density, with k times fewer units per inch: the same physical size.
    WmfWriter(const TMetafile& mf, int dpi)
        : mf(mf), dpi(dpi), k(std::max(1, (std::max(mf.Width, mf.Height) + 32766) / 32767)) {}
    ~WmfWriter() {
        if (wt && wt->fp) std::fclose(wt->fp);
        if (wt) wmf_free(&wt);
        if (wht) wmf_htable_free(&wht);
    }

    // The metafile's bytes; empty when it cannot be made.
    QByteArray Bytes() {
        if (wmf_start(kMetafileSink, 1 << 20, 1 << 18, &wt) != 0) return {};
        if (!memory.TakeOver(wt->fp)) return {};
        if (wmf_htable_create(128, 128, &wht) != 0) return {};
        const int w = std::max(1, Units(mf.Width)), h = std::max(1, Units(mf.Height));
        // The placeable header's frame: the picture in inches at dpi / k units per inch.
        const int units = std::max(1, Units(dpi));
        U_PAIRF* size = U_PAIRF_set(float(w) / units, float(h) / units);
        char* header = U_WMRHEADER_set(size, unsigned(units));
        std::free(size);
        if (!header) return {};
        wmf_header_append(reinterpret_cast<U_METARECORD*>(header), wt, U_REC_FREE);
        Emit(U_WMRSETWINDOWORG_set(point16_set(0, 0)));
        Emit(U_WMRSETWINDOWEXT_set(point16_set(C16(w), C16(h))));
        Emit(U_WMRSETPOLYFILLMODE_set(U_ALTERNATE));
        Emit(U_WMRSAVEDC_set());
        for (const TMetafile::Record& r : mf.Records()) Record(r);
        // The saved context selects none of the objects made here, so all can go.
        Emit(U_WMRRESTOREDC_set(-1));
        for (uint32_t* handle : {&pen, &brush, &font})
            if (*handle != kNone) Emit(wdeleteobject_set(handle, wht));
        Emit(U_WMREOF_set());
        if (wmf_finish(wt) != 0) return {};
        return memory.Bytes();
    }

private:
    const TMetafile& mf;
    int dpi;
    int k;
    TMetafileMemory memory;
    WMFTRACK* wt = nullptr;
    WMFHANDLES* wht = nullptr;
    // Object table slots count from 0.
    static constexpr uint32_t kNone = uint32_t(-1);
    uint32_t pen = kNone, brush = kNone, font = kNone;
    // The font the handle stands for, with the character set it was made with; the colour is
    // not part of it.
    TFont fontMade;
    bool fontSelected = false;
    bool clipOn = false;
    TRect clip;
    uint32_t last = uint32_t(-1);
    bool penForFill = false;

    void Emit(char* rec) {
        if (rec) wmf_append(reinterpret_cast<U_METARECORD*>(rec), wt, U_REC_FREE);
    }

    // A picture coordinate or length in file units.
    int Units(int v) const { return k == 1 ? v : int(std::lrint(double(v) / k)); }
    U_POINT16 Pt(TPoint p) const { return point16_set(C16(Units(p.x())), C16(Units(p.y()))); }
    U_RECT16 Rc(const TRect& r) const {
        return U_RECT16_set(point16_set(C16(Units(r.Left)), C16(Units(r.Top))),
                            point16_set(C16(Units(r.Right)), C16(Units(r.Bottom))));
    }

    // Makes an object with create (which takes the table slot to fill), selects it, then deletes
    // the object it replaces.
    template <class Create> void Replace(uint32_t& handle, Create create) {
        uint32_t fresh = 0;
        char* rec = create(&fresh);
        if (!rec) return;
        Emit(rec);
        Emit(wselectobject_set(fresh, wht));
        if (handle != kNone) Emit(wdeleteobject_set(&handle, wht));
        handle = fresh;
    }

    void Apply(const TMetafile::Record& r, bool brushOnly) {
        const TMetafile::State& s = mf.StateOf(r);
        const bool clipChanged = s.clipOn != clipOn || (clipOn && s.clip != clip);
        if (clipChanged) {
            // Restoring the saved context drops the clip and the selected objects.
            Emit(U_WMRRESTOREDC_set(-1));
            Emit(U_WMRSAVEDC_set());
            if (s.clipOn) Emit(U_WMRINTERSECTCLIPRECT_set(Rc(s.clip)));
            clipOn = s.clipOn;
            clip = s.clip;
            last = uint32_t(-1);
            fontSelected = false;
        }
        if (r.state == last && brushOnly == penForFill) return;
        const TPen& p = s.pen;
        const uint16_t style = brushOnly ? U_PS_NULL : MetafilePenStyle(p.Style);
        Replace(pen, [&](uint32_t* ih) {
            return wcreatepenindirect_set(
                ih, wht, U_PEN_set(style, uint16_t(std::max(1, Units(p.Width))), Ref(p.Color)));
        });
        if (!s.pattern.isNull()) {
            Replace(brush, [&](uint32_t* ih) {
                MetafileDib dib(s.pattern);
                PU_BITMAPINFO bmi = bitmapinfo_set(dib.header, nullptr);
                char* rec = wcreatedibpatternbrush_srcdib_set(
                    ih, wht, U_DIB_RGB_COLORS, bmi, uint32_t(dib.pixels.size()), dib.pixels.data());
                std::free(bmi);
                return rec;
            });
        } else {
            const uint16_t bs = s.brush.Style == bsSolid   ? U_BS_SOLID
                                : s.brush.Style == bsClear ? U_BS_NULL
                                                           : U_BS_HATCHED;
            Replace(brush, [&](uint32_t* ih) {
                return wcreatebrushindirect_set(
                    ih, wht,
                    U_WLOGBRUSH_set(bs, Ref(s.brush.Color),
                                    bs == U_BS_HATCHED ? MetafileHatch(s.brush.Style) : 0));
            });
        }
        Emit(U_WMRSETROP2_set(kMetafileRop2[(brushOnly ? pmCopy : p.Mode) & 15]));
        Emit(U_WMRSETBKMODE_set(s.brush.Style == bsSolid && s.pattern.isNull() ? U_OPAQUE
                                                                               : U_TRANSPARENT));
        Emit(U_WMRSETBKCOLOR_set(Ref(s.brush.Color)));
        Emit(U_WMRSETTEXTCOLOR_set(Ref(s.font.Color)));
        last = r.state;
        penForFill = brushOnly;
    }

    // Selects the font in the character set; a font already made that way is selected again.
    void UseFont(const TFont& f, uint8_t charset) {
        TFont wanted = f;
        wanted.Color = clBlack;
        wanted.Charset = charset;
        if (font != kNone && wanted == fontMade) {
            if (!fontSelected) Emit(wselectobject_set(font, wht));
            fontSelected = true;
            return;
        }
        // Faces with a Latin-letter name go by it: some readers fail on other bytes in names.
        std::vector<int> counts;
        QByteArray face =
            EightBit(LatinFaceName(f.Name), charset == U_SHIFTJIS_CHARSET, counts);
        // At most 31 bytes, not cutting a double-byte character.
        qsizetype keep = 0;
        for (int n : counts) {
            if (keep + n > 31) break;
            keep += n;
        }
        face.truncate(keep);
        Replace(font, [&](uint32_t* ih) {
            U_FONT* uf = U_FONT_set(C16(Units(f.Height)), C16(Units(f.Width)), 0, 0,
                                    (f.Style & fsBold) ? U_FW_BOLD : U_FW_NORMAL,
                                    (f.Style & fsItalic) ? 1 : 0, (f.Style & fsUnderline) ? 1 : 0,
                                    (f.Style & fsStrikeOut) ? 1 : 0, charset, U_OUT_DEFAULT_PRECIS,
                                    U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY,
                                    U_DEFAULT_PITCH | U_FF_DONTCARE, face.data());
            char* rec = wcreatefontindirect_set(ih, wht, uf);
            std::free(uf);
            return rec;
        });
        fontMade = wanted;
        fontSelected = true;
    }

    void Text(const TMetafile::Record& r, const TMetafile::State& s) {
        Apply(r, false);
        if (IsSymbolFace(s.font.Name)) {
            SymbolText(r, s);
            return;
        }
        // A face named beyond Latin-1 also takes Shift-JIS, when the text loses nothing by it.
        const QString face = LatinFaceName(s.font.Name);
        const bool shiftJis =
            !IsLatin1(r.text) ||
            (!IsLatin1(face) && EncodeShiftJis(r.text).count('?') == r.text.count(QLatin1Char('?')));
        UseFont(s.font, shiftJis ? U_SHIFTJIS_CHARSET : s.font.Charset);
        std::vector<int> counts;
        const QByteArray text = EightBit(r.text, shiftJis, counts);
        // One advance a byte: a character's whole advance on its first byte.
        const QFontMetrics fm(MakeQFont(s.font));
        std::vector<int16_t> dx;
        for (qsizetype i = 0; i < r.text.size() && i < qsizetype(counts.size()); ++i)
            for (int b = 0; b < counts[std::size_t(i)]; ++b)
                dx.push_back(b == 0 ? C16(Units(fm.horizontalAdvance(r.text[i]))) : 0);
        dx.resize(std::size_t(text.size()), 0);
        Emit(U_WMREXTTEXTOUT_set(Pt(r.points[0]), int16_t(text.size()), 0, text.constData(),
                                 dx.data(), Rc(r.rect)));
    }

    // Symbol text in runs, each at the place the screen draws it.
    void SymbolText(const TMetafile::Record& r, const TMetafile::State& s) {
        const QFontMetrics fm(MakeQFont(s.font));
        const QString shown = DisplayText(s.font, r.text);
        int x = r.points[0].x();
        for (const SymbolRun& run : SymbolRuns(r.text)) {
            const TFont f = run.symbol ? s.font : MetafileTextFont(s.font);
            UseFont(f, run.symbol ? U_SYMBOL_CHARSET : U_ANSI_CHARSET);
            std::vector<int16_t> dx;
            int width = 0;
            for (qsizetype i = run.first; i < run.first + run.count; ++i) {
                const int advance = fm.horizontalAdvance(shown[i]);
                dx.push_back(C16(Units(advance)));
                width += advance;
            }
            Emit(U_WMREXTTEXTOUT_set(Pt(TPoint(x, r.points[0].y())), int16_t(run.bytes.size()), 0,
                                     run.bytes.constData(), dx.data(), Rc(r.rect)));
            x += width;
        }
    }

    void Blit(const TRect& dest, const QImage& image, const TRect& src, uint32_t rop) {
        MetafileDib dib(image);
        PU_BITMAPINFO bmi = bitmapinfo_set(dib.header, nullptr);
        const int sy = image.height() - src.Bottom;
        // The source rectangle counts the picture's own pixels.
        Emit(U_WMRSTRETCHDIB_set(Pt(TPoint(dest.Left, dest.Top)),
                                 Pt(TPoint(dest.Width(), dest.Height())),
                                 point16_set(C16(src.Left), C16(sy)),
                                 point16_set(C16(src.Width()), C16(src.Height())),
                                 U_DIB_RGB_COLORS, rop, bmi,
                                 uint32_t(dib.pixels.size()), dib.pixels.data()));
        std::free(bmi);
    }

    void Record(const TMetafile::Record& r) {
        using Op = TMetafile::Op;
        const TMetafile::State& s = mf.StateOf(r);
        std::vector<U_POINT16> pts;
        for (TPoint p : r.points) pts.push_back(Pt(p));
        switch (r.op) {
        case Op::Line:
            Apply(r, false);
            Emit(U_WMRMOVETO_set(pts[0]));
            Emit(U_WMRLINETO_set(pts[1]));
            break;
        case Op::Polyline:
            // Records of at most kMaxPoints points, each starting where the one before ended.
            Apply(r, false);
            for (std::size_t at = 0;; at += kMaxPoints - 1) {
                const std::size_t n = std::min(pts.size() - at, kMaxPoints);
                Emit(U_WMRPOLYLINE_set(uint16_t(n), pts.data() + at));
                if (at + n >= pts.size()) break;
            }
            break;
        case Op::Polygon:
            Apply(r, false), Emit(U_WMRPOLYGON_set(
                                 uint16_t(std::min(pts.size(), kMaxPoints)), pts.data()));
            break;
        case Op::Rectangle: Apply(r, false), Emit(U_WMRRECTANGLE_set(Rc(r.rect))); break;
        case Op::Ellipse: Apply(r, false), Emit(U_WMRELLIPSE_set(Rc(r.rect))); break;
        case Op::Arc: Apply(r, false), Emit(U_WMRARC_set(pts[0], pts[1], Rc(r.rect))); break;
        case Op::Pie: Apply(r, false), Emit(U_WMRPIE_set(pts[0], pts[1], Rc(r.rect))); break;
        case Op::Chord: Apply(r, false), Emit(U_WMRCHORD_set(pts[0], pts[1], Rc(r.rect))); break;
        case Op::FillRect:
            Apply(r, true);
            Emit(U_WMRRECTANGLE_set(Rc(PenlessRect(r.rect))));
            break;
        case Op::FrameRect: {
            Apply(r, true);
            for (const TRect& e : FrameSides(r.rect)) Emit(U_WMRRECTANGLE_set(Rc(e)));
            break;
        }
        case Op::Text: Text(r, s); break;
        case Op::Copy: Apply(r, false), Blit(r.rect, r.image, r.source, s.copyMode); break;
        case Op::Transparent: {
            // Mask (black where drawn) ANDed, then the picture (black where transparent) ORed.
            Apply(r, false);
            QImage mask, picture;
            SplitTransparent(r.image, r.color, mask, picture);
            const TRect all{0, 0, mask.width(), mask.height()};
            Blit(r.rect, mask, all, SRCAND);
            Blit(r.rect, picture, all, SRCPAINT);
            break;
        }
        case Op::Pixel: Apply(r, false), Emit(U_WMRSETPIXEL_set(Ref(r.color), pts[0])); break;
        case Op::FloodFill: break;
        }
    }
};

} // namespace

QByteArray TMetafile::WmfBytes(int dpi) const {
    if (dpi <= 0) return {};
    WmfWriter writer(*this, dpi);
    return writer.Bytes();
}

bool TMetafile::SaveWmf(const QString& path, int dpi) const {
    const QByteArray bytes = WmfBytes(dpi);
    return !bytes.isEmpty() && ReplaceFile(path, bytes);
}
