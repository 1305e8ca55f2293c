// Writing a recording as an enhanced metafile through libuemf.
#include "platform/metafile.h"

#include "platform/file_replace.h"
#include "platform/fonts.h"
#include "platform/metafile_codes.h"
#include "platform/metafile_dib.h"
#include "platform/metafile_memory.h"

#include <QFontMetrics>
#include <cstdlib>
#include <cstring>
#include <uemf.h>
#include <vector>

namespace {

// Packs the red, green and blue parts of a TColor into an EMF colour reference.
U_COLORREF Ref(TColor c) {
    return colorref3_set(uint8_t(GetRValue(c)), uint8_t(GetGValue(c)), uint8_t(GetBValue(c)));
}
// EMF points are 32-bit, so each coordinate is carried over unchanged.
U_POINTL Pt(TPoint p) {
    return point32_set(p.x(), p.y());
}
// Copies the edges one for one, with no change between inclusive and exclusive corners.
U_RECTL Rc(const TRect& r) {
    return U_RECTL{r.Left, r.Top, r.Right, r.Bottom};
}

// Turns one TMetafile's records into EMF records in order. It caches the selected pen, brush,
// font, raster mode, background and clip, so a record repeating the previous state emits nothing
// for it.
class EmfWriter {
public:
    EmfWriter(const TMetafile& mf, int dpi) : mf(mf), dpi(dpi) {}
    // Bytes may return early at any step, so the destructor releases whatever of the stream, track
    // and handle table was made.
    ~EmfWriter() {
        if (et && et->fp) std::fclose(et->fp);
        if (et) emf_free(&et);
        if (eht) emf_htable_free(&eht);
    }

    // The metafile's bytes; empty when it cannot be made.
    QByteArray Bytes() {
        // The memory stream must replace libuemf's file before any record is appended, so every
        // byte lands in memory.
        if (emf_start(kMetafileSink, 1 << 20, 1 << 18, &et) != 0) return {};
        if (!memory.TakeOver(et->fp)) return {};
        if (emf_htable_create(128, 128, &eht) != 0) return {};
        // Widths and heights of zero or less become 1, so the bounds and frame never turn
        // inverted.
        const int w = std::max(1, mf.Width), h = std::max(1, mf.Height);
        // The reference device is 10 inches square at the stated resolution, so that the
        // pixels per millimetre are exact.
        const U_SIZEL device = sizel_set(dpi * 10, dpi * 10), millimetres = sizel_set(254, 254);
        // Bounds are inclusive device pixels, hence the minus one. The frame is in hundredths of a
        // millimetre: 800 pixels at 96 dpi give 800 × 2540 / 96 ≈ 21167.
        const U_RECTL bounds{0, 0, w - 1, h - 1};
        const U_RECTL frame{0, 0, int32_t(std::llround(w * 2540.0 / dpi)),
                            int32_t(std::llround(h * 2540.0 / dpi))};
        Emit(U_EMRHEADER_set(bounds, frame, nullptr, 0, nullptr, device, millimetres, 0));
        Emit(U_EMRSETMAPMODE_set(U_MM_TEXT));
        Emit(U_EMRSETPOLYFILLMODE_set(U_ALTERNATE));
        Emit(U_EMRSETTEXTALIGN_set(U_TA_TOP | U_TA_LEFT));
        // Records run after the three defaults above, so every drawing record sees a known map
        // mode, fill mode and text alignment.
        for (const TMetafile::Record& r : mf.Records()) Record(r);
        // Stock objects take the places of the ones made here, so that all can be deleted.
        for (uint32_t stock : {U_BLACK_PEN, U_WHITE_BRUSH, U_DEVICE_DEFAULT_FONT})
            Emit(selectobject_set(stock, eht));
        // Only handles that were made are deleted. A handle of 0 means its slot currently holds a
        // stock object.
        for (uint32_t* handle : {&pen, &brush, &font})
            if (*handle) Emit(deleteobject_set(handle, eht));
        Emit(U_EMREOF_set(0, nullptr, et));
        if (emf_finish(et, eht) != 0) return {};
        return memory.Bytes();
    }

private:
    const TMetafile& mf;
    int dpi;
    TMetafileMemory memory;
    EMFTRACK* et = nullptr;
    EMFHANDLES* eht = nullptr;
    uint32_t pen = 0, brush = 0, font = 0;
    // The font the handle stands for; the colour is not part of it.
    TFont fontMade;
    bool clipOn = false;
    TRect clip;
    int rop2 = -1, bkMode = -1;
    TColor textColor = -1, bkColor = -1;

    // A null record, from a _set call that failed, is dropped. Otherwise U_REC_FREE gives the
    // record's memory to libuemf.
    void Emit(char* rec) {
        if (rec) emf_append(reinterpret_cast<U_ENHMETARECORD*>(rec), et, U_REC_FREE);
    }

    // Makes an object with create (which takes the handle to fill), selects it, then deletes the
    // object it replaces.
    template <class Create> void Replace(uint32_t& handle, Create create) {
        // The old object is deleted only after the new one is selected, so nothing selected is
        // ever deleted. If create fails, the old handle stays in use.
        uint32_t fresh = 0;
        char* rec = create(&fresh);
        if (!rec) return;
        Emit(rec);
        Emit(selectobject_set(fresh, eht));
        if (handle) Emit(deleteobject_set(&handle, eht));
        handle = fresh;
    }

    // Only a cosmetic pen of width 1 suits the plain pen record. A wider or geometric pen becomes
    // an extended geometric pen with round joins. A cosmetic pen of width 3 therefore becomes
    // geometric with round caps, the way a wide cosmetic pen is drawn.
    char* MakePen(uint32_t* ih, const TPen& p) {
        if (p.Style != psClear && (p.Geometric || p.Width > 1)) {
            uint32_t style = U_PS_GEOMETRIC | U_PS_JOIN_ROUND | MetafilePenStyle(p.Style);
            style |= !p.Geometric || p.EndCap == pecRound ? U_PS_ENDCAP_ROUND
                     : p.EndCap == pecFlat                ? U_PS_ENDCAP_FLAT
                                                          : U_PS_ENDCAP_SQUARE;
            PU_EXTLOGPEN elp =
                extlogpen_set(style, uint32_t(p.Width), U_BS_SOLID, Ref(p.Color), 0, 0, nullptr);
            char* rec = extcreatepen_set(ih, eht, nullptr, 0, nullptr, elp);
            std::free(elp);
            return rec;
        }
        // Clear pens and thin cosmetic pens land here, with width 1.
        return createpen_set(
            ih, eht, logpen_set(MetafilePenStyle(p.Style), point32_set(1, 0), Ref(p.Color)));
    }

    // A clear brush is the stock null brush, which every reader takes as no fill.
    void SelectBrush(const TBrush& b, const QImage& pattern) {
        // Setting brush to 0 after the delete keeps a later Replace from deleting a handle that is
        // already gone.
        if (b.Style == bsClear && pattern.isNull()) {
            Emit(selectobject_set(U_NULL_BRUSH, eht));
            if (brush) Emit(deleteobject_set(&brush, eht));
            brush = 0;
            return;
        }
        Replace(brush, [&](uint32_t* ih) { return MakeBrush(ih, b, pattern); });
    }

    char* MakeBrush(uint32_t* ih, const TBrush& b, const QImage& pattern) {
        // A pattern image wins over the brush style, even for a clear brush.
        if (!pattern.isNull()) {
            MetafileDib dib(pattern);
            PU_BITMAPINFO bmi = bitmapinfo_set(dib.header, nullptr);
            char* rec = createdibpatternbrushpt_set(ih, eht, U_DIB_RGB_COLORS, bmi,
                                                    uint32_t(dib.pixels.size()), dib.pixels.data());
            std::free(bmi);
            return rec;
        }
        // Every style that is not solid becomes a hatch, with its kind taken from MetafileHatch.
        const uint32_t style = b.Style == bsSolid ? U_BS_SOLID : U_BS_HATCHED;
        return createbrushindirect_set(
            ih, eht,
            logbrush_set(style, Ref(b.Color),
                         int32_t(style == U_BS_HATCHED ? MetafileHatch(b.Style) : 0)));
    }

    // Selects the font for text; one already made that way stays.
    void UseFont(const TFont& f) {
        // Colour is cleared before comparing, so text that changes only its colour keeps the font
        // handle.
        TFont wanted = f;
        wanted.Color = clBlack;
        if (font && wanted == fontMade) return;
        // The face holds at most 31 characters plus a zero terminator in its 32 units.
        std::vector<uint16_t> face(32, 0);
        const QString name = f.Name.left(31);
        for (int i = 0; i < name.size(); ++i) face[std::size_t(i)] = name[i].unicode();
        const U_LOGFONT lf = logfont_set(
            f.Height, f.Width, 0, 0, (f.Style & fsBold) ? U_FW_BOLD : U_FW_NORMAL,
            (f.Style & fsItalic) ? 1 : 0, (f.Style & fsUnderline) ? 1 : 0,
            (f.Style & fsStrikeOut) ? 1 : 0, IsSymbolFace(f.Name) ? U_SYMBOL_CHARSET : f.Charset,
            U_OUT_DEFAULT_PRECIS, U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY,
            U_DEFAULT_PITCH | U_FF_DONTCARE, face.data());
        Replace(font, [&](uint32_t* ih) {
            return extcreatefontindirectw_set(ih, eht, reinterpret_cast<const char*>(&lf), nullptr);
        });
        fontMade = wanted;
    }

    void SetRop2(int mode) {
        // The mode is masked to 0–15 before it indexes the ROP2 table. It is emitted only when it
        // differs from the last mode written.
        if (mode != rop2) Emit(U_EMRSETROP2_set(kMetafileRop2[mode & 15])), rop2 = mode;
    }

    void SetBackground(const TBrush& b) {
        // The background is opaque only for a solid brush without a bitmap. The colour is written
        // whenever it changes, even while transparent.
        const int mode = b.Style == bsSolid && !b.Bitmap ? U_OPAQUE : U_TRANSPARENT;
        if (mode != bkMode) Emit(U_EMRSETBKMODE_set(uint32_t(mode))), bkMode = mode;
        if (b.Color != bkColor) Emit(U_EMRSETBKCOLOR_set(Ref(b.Color))), bkColor = b.Color;
    }

    void SetClip(const TMetafile::State& s) {
        // Nothing is emitted when the clip is unchanged; the rectangle is compared only while
        // clipping is on.
        if (s.clipOn == clipOn && (!clipOn || s.clip == clip)) return;
        // Copying a null region resets the clip to the whole surface. The intersect then limits it
        // to the recorded rectangle.
        Emit(U_EMREXTSELECTCLIPRGN_set(U_RGN_COPY, nullptr));
        if (s.clipOn) Emit(U_EMRINTERSECTCLIPRECT_set(Rc(s.clip)));
        clipOn = s.clipOn;
        clip = s.clip;
    }

    // Starting at -1 makes the first record always build a pen and brush. The -1 values above
    // likewise force the first background, raster mode and text colour to be written.
    uint32_t last = uint32_t(-1);
    bool penForFill = false;

    // Selects the recorded state; fills with the brush use a clear pen in copy mode.
    void Apply(const TMetafile::Record& r, bool brushOnly) {
        const TMetafile::State& s = mf.StateOf(r);
        // Pen and brush are rebuilt only when the record's state or the fill-only choice changes.
        // Raster mode, background and clip go through their own caches each time.
        if (r.state != last || brushOnly != penForFill) {
            TPen p = s.pen;
            if (brushOnly) p.Style = psClear;
            Replace(pen, [&](uint32_t* ih) { return MakePen(ih, p); });
            SelectBrush(s.brush, s.pattern);
            last = r.state;
            penForFill = brushOnly;
        }
        SetRop2(brushOnly ? pmCopy : s.pen.Mode);
        SetBackground(s.brush);
        SetClip(s);
    }

    void Blit(const TRect& dest, const QImage& image, const TRect& src, uint32_t rop) {
        // The sample: an image 100 rows high with a source bottom of 80 gives sy = 20 in bottom-up
        // rows.
        MetafileDib dib(image);
        PU_BITMAPINFO bmi = bitmapinfo_set(dib.header, nullptr);
        // DIB rows run upwards: the source rectangle's y counts from the bottom.
        const int sy = image.height() - src.Bottom;
        Emit(U_EMRSTRETCHDIBITS_set(
            Rc(dest), point32_set(dest.Left, dest.Top), point32_set(dest.Width(), dest.Height()),
            point32_set(src.Left, sy), point32_set(src.Width(), src.Height()), U_DIB_RGB_COLORS,
            rop, bmi, uint32_t(dib.pixels.size()), dib.pixels.data()));
        std::free(bmi);
    }

    void Record(const TMetafile::Record& r) {
        using Op = TMetafile::Op;
        // Each record's points are converted up front. The cases read pts[0] and pts[1] directly,
        // so a Line, Arc, Pie or Chord record must carry two points and a Pixel one.
        const TMetafile::State& s = mf.StateOf(r);
        std::vector<U_POINTL> pts;
        for (TPoint p : r.points) pts.push_back(Pt(p));
        switch (r.op) {
        case Op::Line:
            Apply(r, false);
            Emit(U_EMRMOVETOEX_set(pts[0]));
            Emit(U_EMRLINETO_set(pts[1]));
            break;
        case Op::Polyline:
            Apply(r, false);
            Emit(U_EMRPOLYLINE_set(U_RCL_DEF, uint32_t(pts.size()), pts.data()));
            break;
        case Op::Polygon:
            Apply(r, false);
            Emit(U_EMRPOLYGON_set(U_RCL_DEF, uint32_t(pts.size()), pts.data()));
            break;
        case Op::Rectangle: Apply(r, false), Emit(U_EMRRECTANGLE_set(Rc(r.rect))); break;
        case Op::Ellipse: Apply(r, false), Emit(U_EMRELLIPSE_set(Rc(r.rect))); break;
        case Op::Arc: Apply(r, false), Emit(U_EMRARC_set(Rc(r.rect), pts[0], pts[1])); break;
        case Op::Pie: Apply(r, false), Emit(U_EMRPIE_set(Rc(r.rect), pts[0], pts[1])); break;
        case Op::Chord: Apply(r, false), Emit(U_EMRCHORD_set(Rc(r.rect), pts[0], pts[1])); break;
        case Op::FillRect:
            Apply(r, true);
            Emit(U_EMRRECTANGLE_set(Rc(PenlessRect(r.rect))));
            break;
        case Op::FrameRect: {
            Apply(r, true);
            // Each side of the frame is a rectangle filled by the brush with a clear pen, so it is
            // never outlined.
            for (const TRect& e : FrameSides(r.rect)) Emit(U_EMRRECTANGLE_set(Rc(e)));
            break;
        }
        case Op::Text: Text(r, s); break;
        case Op::Copy: Apply(r, false), Blit(r.rect, r.image, r.source, s.copyMode); break;
        case Op::Transparent: {
            // Mask (black where drawn) ANDed, then the picture (black where transparent) ORed.
            Apply(r, false);
            QImage mask, picture;
            // The two passes together leave the destination unchanged where the key colour was and
            // show the picture elsewhere.
            SplitTransparent(r.image, r.color, mask, picture);
            const TRect all{0, 0, mask.width(), mask.height()};
            Blit(r.rect, mask, all, SRCAND);
            Blit(r.rect, picture, all, SRCPAINT);
            break;
        }
        case Op::Pixel: Apply(r, false), Emit(U_EMRSETPIXELV_set(pts[0], Ref(r.color))); break;
        case Op::FloodFill: break; // the surface colour is not known to a recording
        }
    }

    void Text(const TMetafile::Record& r, const TMetafile::State& s) {
        Apply(r, false);
        UseFont(MetafileTextFont(s.font));
        // Text colour is not part of the font handle, so it is written separately and cached.
        if (s.font.Color != textColor)
            Emit(U_EMRSETTEXTCOLOR_set(Ref(s.font.Color))), textColor = s.font.Color;
        const QFontMetrics fm(MakeQFont(s.font));
        const QString shown = DisplayText(s.font, r.text);
        std::vector<uint16_t> chars;
        for (QChar c : shown) chars.push_back(c.unicode());
        chars.push_back(0);
        std::vector<uint32_t> dx;
        // Each character's advance is taken from Qt's metrics, so a reader spaces the glyphs as Qt
        // laid them out rather than by its own font.
        for (QChar c : shown) dx.push_back(uint32_t(fm.horizontalAdvance(c)));
        // The record's character count comes from r.text, while chars and dx are built from shown.
        char* text = emrtext_set(Pt(r.points[0]), uint32_t(r.text.size()), 2, chars.data(), 0,
                                 Rc(r.rect), dx.data());
        if (!text) return;
        Emit(U_EMREXTTEXTOUTW_set(Rc(r.rect), U_GM_COMPATIBLE, 1.0f, 1.0f,
                                  reinterpret_cast<PU_EMRTEXT>(text)));
        // The record copies the emrtext block, so the block is freed here.
        std::free(text);
    }
};

} // namespace

QByteArray TMetafile::EmfBytes(int dpi) const {
    // A resolution of zero or less would divide by zero in the frame size, so it yields no bytes.
    if (dpi <= 0) return {};
    EmfWriter writer(*this, dpi);
    return writer.Bytes();
}

bool TMetafile::SaveEmf(const QString& path, int dpi) const {
    const QByteArray bytes = EmfBytes(dpi);
    // An empty result means failure, and the file at path is then not touched.
    return !bytes.isEmpty() && ReplaceFile(path, bytes);
}
