// Writing a recording as a placeable Windows metafile through libuemf. Coordinates are 16-bit
// in this format and text is 8-bit (characters outside Latin-1 become '?').
#include "platform/metafile.h"

#include "platform/fonts.h"
#include "platform/metafile_codes.h"
#include "platform/metafile_dib.h"

#include <QFontMetrics>
#include <algorithm>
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
U_POINT16 Pt(TPoint p) {
    return point16_set(C16(p.x()), C16(p.y()));
}
U_RECT16 Rc(const TRect& r) {
    return U_RECT16_set(point16_set(C16(r.Left), C16(r.Top)),
                        point16_set(C16(r.Right), C16(r.Bottom)));
}

class WmfWriter {
public:
    WmfWriter(const TMetafile& mf, int dpi) : mf(mf), dpi(dpi) {}
    ~WmfWriter() {
        if (wt) wmf_free(&wt);
        if (wht) wmf_htable_free(&wht);
    }

    bool Write(const QString& path) {
        const QByteArray name = path.toLocal8Bit();
        if (wmf_start(name.constData(), 1 << 20, 1 << 18, &wt) != 0) return false;
        if (wmf_htable_create(128, 128, &wht) != 0) return false;
        const int w = std::max(1, mf.Width), h = std::max(1, mf.Height);
        // The placeable header's frame: the picture in inches at dpi units per inch.
        U_PAIRF* size = U_PAIRF_set(float(w) / dpi, float(h) / dpi);
        char* header = U_WMRHEADER_set(size, unsigned(dpi));
        std::free(size);
        if (!header) return false;
        wmf_header_append(reinterpret_cast<U_METARECORD*>(header), wt, U_REC_FREE);
        Emit(U_WMRSETWINDOWORG_set(point16_set(0, 0)));
        Emit(U_WMRSETWINDOWEXT_set(point16_set(C16(w), C16(h))));
        Emit(U_WMRSETPOLYFILLMODE_set(U_ALTERNATE));
        Emit(U_WMRSAVEDC_set());
        for (const TMetafile::Record& r : mf.Records()) Record(r);
        Emit(U_WMRRESTOREDC_set(-1));
        Emit(U_WMREOF_set());
        return wmf_finish(wt) == 0;
    }

private:
    const TMetafile& mf;
    int dpi;
    WMFTRACK* wt = nullptr;
    WMFHANDLES* wht = nullptr;
    uint32_t pen = 0, brush = 0, font = 0;
    bool clipOn = false;
    TRect clip;
    uint32_t last = uint32_t(-1);
    bool penForFill = false;

    void Emit(char* rec) {
        if (rec) wmf_append(reinterpret_cast<U_METARECORD*>(rec), wt, U_REC_FREE);
    }

    void Replace(uint32_t& handle, char* create, uint32_t fresh) {
        Emit(create);
        Emit(wselectobject_set(fresh, wht));
        if (handle) Emit(wdeleteobject_set(&handle, wht));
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
        }
        if (r.state != last || brushOnly != penForFill) {
            uint32_t ih = 0;
            const TPen& p = s.pen;
            const uint16_t style = brushOnly ? U_PS_NULL : MetafilePenStyle(p.Style);
            Replace(pen,
                    wcreatepenindirect_set(
                        &ih, wht, U_PEN_set(style, uint16_t(std::max(1, p.Width)), Ref(p.Color))),
                    ih);
            if (!s.pattern.isNull()) {
                MetafileDib dib(s.pattern);
                PU_BITMAPINFO bmi = bitmapinfo_set(dib.header, nullptr);
                Replace(brush,
                        wcreatedibpatternbrush_srcdib_set(&ih, wht, U_DIB_RGB_COLORS, bmi,
                                                          uint32_t(dib.pixels.size()),
                                                          dib.pixels.data()),
                        ih);
                std::free(bmi);
            } else {
                const uint16_t bs = s.brush.Style == bsSolid   ? U_BS_SOLID
                                    : s.brush.Style == bsClear ? U_BS_NULL
                                                               : U_BS_HATCHED;
                Replace(brush,
                        wcreatebrushindirect_set(
                            &ih, wht,
                            U_WLOGBRUSH_set(bs, Ref(s.brush.Color),
                                            bs == U_BS_HATCHED ? MetafileHatch(s.brush.Style) : 0)),
                        ih);
            }
            QByteArray face = s.font.Name.toLatin1().left(31);
            U_FONT* f =
                U_FONT_set(C16(s.font.Height), C16(s.font.Width), 0, 0,
                           (s.font.Style & fsBold) ? U_FW_BOLD : U_FW_NORMAL,
                           (s.font.Style & fsItalic) ? 1 : 0, (s.font.Style & fsUnderline) ? 1 : 0,
                           (s.font.Style & fsStrikeOut) ? 1 : 0,
                           IsSymbolFace(s.font.Name) ? U_SYMBOL_CHARSET : s.font.Charset,
                           U_OUT_DEFAULT_PRECIS, U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY,
                           U_DEFAULT_PITCH | U_FF_DONTCARE, face.data());
            Replace(font, wcreatefontindirect_set(&ih, wht, f), ih);
            std::free(f);
            Emit(U_WMRSETROP2_set(kMetafileRop2[(brushOnly ? pmCopy : p.Mode) & 15]));
            Emit(U_WMRSETBKMODE_set(
                s.brush.Style == bsSolid && s.pattern.isNull() ? U_OPAQUE : U_TRANSPARENT));
            Emit(U_WMRSETBKCOLOR_set(Ref(s.brush.Color)));
            Emit(U_WMRSETTEXTCOLOR_set(Ref(s.font.Color)));
            last = r.state;
            penForFill = brushOnly;
        }
    }

    void Blit(const TRect& dest, const QImage& image, const TRect& src, uint32_t rop) {
        MetafileDib dib(image);
        PU_BITMAPINFO bmi = bitmapinfo_set(dib.header, nullptr);
        const int sy = image.height() - src.Bottom;
        Emit(U_WMRSTRETCHDIB_set(Pt(TPoint(dest.Left, dest.Top)),
                                 Pt(TPoint(dest.Width(), dest.Height())), Pt(TPoint(src.Left, sy)),
                                 Pt(TPoint(src.Width(), src.Height())), U_DIB_RGB_COLORS, rop, bmi,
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
            Apply(r, false), Emit(U_WMRPOLYLINE_set(
                                 uint16_t(std::min<std::size_t>(pts.size(), 8000)), pts.data()));
            break;
        case Op::Polygon:
            Apply(r, false), Emit(U_WMRPOLYGON_set(
                                 uint16_t(std::min<std::size_t>(pts.size(), 8000)), pts.data()));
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
        case Op::Text: {
            Apply(r, false);
            QByteArray text;
            for (QChar c : r.text) text.append(c.unicode() < 256 ? char(c.unicode()) : '?');
            const QFontMetrics fm(MakeQFont(s.font));
            const QString shown = DisplayText(s.font, r.text);
            std::vector<int16_t> dx;
            for (QChar c : shown) dx.push_back(C16(fm.horizontalAdvance(c)));
            Emit(U_WMREXTTEXTOUT_set(pts[0], int16_t(text.size()), 0, text.constData(), dx.data(),
                                     Rc(r.rect)));
            break;
        }
        case Op::Copy: Apply(r, false), Blit(r.rect, r.image, r.source, s.copyMode); break;
        case Op::Transparent:
            Apply(r, false),
                Blit(r.rect, r.image, TRect{0, 0, r.image.width(), r.image.height()}, SRCCOPY);
            break;
        case Op::Pixel: Apply(r, false), Emit(U_WMRSETPIXEL_set(Ref(r.color), pts[0])); break;
        case Op::FloodFill: break;
        }
    }
};

} // namespace

bool TMetafile::SaveWmf(const QString& path, int dpi) const {
    if (dpi <= 0) return false;
    WmfWriter writer(*this, dpi);
    return writer.Write(path);
}
