// Windows metafile records played into the device context. The logical window maps onto the
// whole picture; the viewport records of the file are not used.
#include "platform/metafile_codes.h"
#include "platform/metafile_dc.h"
#include "platform/metafile_dib_read.h"
#include "platform/metafile_formats.h"
#include "platform/metafile_records.h"
#include "platform/picture_file.h"
#include "platform/shift_jis.h"

#include <cmath>
#include <cstring>
#include <uwmf.h>

namespace {

// Compared with the placeable header's Key after a walk; when it matches, the placeable bounding
// box and units per inch decide the window instead of the window records.
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7u;

// COLORREF keeps red in the lowest byte, green next and blue third; red 0x12, green 0x34, blue
// 0x56 gives 0x563412.
TColor Color(U_COLORREF c) {
    return TColor(c.Red | c.Green << 8 | c.Blue << 16);
}

QPointF Pt(U_POINT16 p) {
    return QPointF(p.x, p.y);
}

// Corners are kept as given and not normalised, so a box with right below left gives a negative
// width.
QRectF Box(U_RECT16 r) {
    return QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom));
}

// The logical window the picture shows: the placeable bounding box, else the first window
// origin and extent of the records.
bool Window(const QByteArray& bytes, QPointF& org, QPointF& ext, unsigned* tableSize,
            double* unitsPerInch, QString* error) {
    // Zero-initialised so an unmatched Key means no placeable header, and header.nObjects is 0
    // when the walk fills nothing.
    U_WMRPLACEABLE placeable{};
    U_WMRHEADER header{};
    bool haveExt = false, haveOrg = false;
    QString walkError;
    const bool walked = WalkWmfRecords(
        bytes, &placeable, &header,
        [&](const TMetafileRecord& r) {
            // The callback returns false once the placeable key is set, because the box then
            // decides the window; otherwise it returns false once both extent and origin are seen.
            // The have flags make the first record of each kind win.
            if (placeable.Key == kPlaceableKey) return false;
            U_POINT16 p{};
            if (r.type == U_WMR_SETWINDOWEXT && !haveExt && U_WMRSETWINDOWEXT_get(r.data, &p))
                ext = QPointF(p.x, p.y), haveExt = true;
            if (r.type == U_WMR_SETWINDOWORG && !haveOrg && U_WMRSETWINDOWORG_get(r.data, &p))
                org = QPointF(p.x, p.y), haveOrg = true;
            return !(haveExt && haveOrg);
        },
        &walkError);
    if (!walked) {
        if (error) *error = walkError;
        return false;
    }
    // nObjects bounds the object table that SelectObject, DeleteObject and the Create records
    // index.
    if (tableSize) *tableSize = header.nObjects;
    // 0 tells WmfPictureSize that the file is plain, so it scales one window unit to one pixel.
    if (unitsPerInch) *unitsPerInch = 0;
    if (placeable.Key == kPlaceableKey) {
        // 1440 units an inch when the header leaves it open.
        if (unitsPerInch) *unitsPerInch = placeable.Inch ? placeable.Inch : 1440;
        const U_RECT16 b = placeable.Dst;
        // min and abs normalise a flipped box; left 200 and right 0 give origin x 0 and extent x
        // 200.
        org = QPointF(std::min(b.left, b.right), std::min(b.top, b.bottom));
        ext = QPointF(std::abs(b.right - b.left), std::abs(b.bottom - b.top));
    }
    // Only a zero extent is refused; a negative extent from window records passes through.
    if (ext.x() == 0 || ext.y() == 0) {
        if (error) *error = QStringLiteral("the file gives no picture size");
        return false;
    }
    return true;
}

// Replays one record at a time into a MetafileDc whose window maps onto the frame. Any failure
// leaves a message in failure and returns false, so the walk stops. Bad keeps the first message,
// while Slot, Create and Packed overwrite it.
class WmfPlayer {
public:
    // Anisotropic mapping stretches the window's origin and extent over a viewport the size of the
    // frame, and the translation places that viewport at the frame's top-left; MappingChanged must
    // run after the mapping fields are set.
    WmfPlayer(QImage& picture, QRect frame, QPointF org, QPointF ext, unsigned tableSize)
        : dc(picture, QTransform::fromTranslate(frame.x(), frame.y()), 96 / 25.4, 96 / 25.4) {
        dc.s.mapMode = U_MM_ANISOTROPIC;
        dc.s.winOrg = org;
        dc.s.winExt = ext;
        dc.s.vpExt = QPointF(frame.width(), frame.height());
        dc.MappingChanged();
        dc.tableSize = tableSize;
    }

    QString failure;

    // False once the records have written more pixels than a file may have written.
    bool WithinWork() { return dc.WithinWork(failure); }
    std::uint64_t PixelsWritten() const { return dc.PixelsWritten(); }

    // Returns false only for a malformed record or a table, bitmap or index failure; record types
    // without a case return true and are skipped.
    bool Record(const TMetafileRecord& r) {
        const char* c = r.data;
        U_POINT16 a{}, b{}, p{};
        U_RECT16 box{};
        U_COLORREF color{};
        uint16_t u = 0;
        int16_t i = 0;
        switch (r.type) {
        case U_WMR_EOF: return true;

        case U_WMR_CREATEPENINDIRECT: {
            U_PEN pen{};
            if (!U_WMRCREATEPENINDIRECT_get(c, &pen)) return Bad(r);
            return Create(MetafileDc::MakePen(pen.Style, pen.Widthw[0], Color(pen.Color), false));
        }
        case U_WMR_CREATEBRUSHINDIRECT: {
            const char* brush = nullptr;
            // The brush is 8 bytes: a 16-bit style at 0, a COLORREF at 2 and a 16-bit hatch at 6.
            // All 8 are checked before reading.
            if (!U_WMRCREATEBRUSHINDIRECT_get(c, &brush) || !Within(r, brush, 8)) return Bad(r);
            return Create(MetafileDc::MakeBrush(MetafileGet<uint16_t>(brush),
                                                Color(MetafileGet<U_COLORREF>(brush + 2)),
                                                MetafileGet<uint16_t>(brush + 6)));
        }
        case U_WMR_DIBCREATEPATTERNBRUSH: {
            uint16_t style = 0, usage = 0;
            const char* bm16 = nullptr;
            const char* dib = nullptr;
            if (!U_WMRDIBCREATEPATTERNBRUSH_get(c, &style, &usage, &bm16, &dib)) return Bad(r);
            // Starts as a solid black brush; a pattern is attached only for RGB-colour usage with
            // a decoded, non-null image.
            MetaObject o = MetafileDc::MakeBrush(U_BS_SOLID, clBlack, 0);
            QImage pattern;
            if (dib && usage == U_DIB_RGB_COLORS) {
                // Packed has already set failure, so this returns false without Bad.
                if (!Packed(r, dib, pattern)) return false;
                if (!pattern.isNull()) o.pattern = std::make_shared<TBitmap>(pattern);
            }
            return Create(std::move(o));
        }
        case U_WMR_CREATEFONTINDIRECT: return Font(r);
        case U_WMR_CREATEPALETTE:
        case U_WMR_CREATEPATTERNBRUSH:
        case U_WMR_CREATEREGION: {
            // Unplayed object kinds still take a slot, so that later object indices line up with
            // the lowest-free-slot numbering the file assumes.
            MetaObject o;
            o.kind = MetaObject::Other;
            return Create(std::move(o));
        }
        case U_WMR_SELECTOBJECT:
            if (!U_WMRSELECTOBJECT_get(c, &u)) return Bad(r);
            // Slot checks the index against the table before dc.Object is used.
            if (!Slot(u)) return false;
            dc.Select(dc.Object(u));
            return true;
        case U_WMR_DELETEOBJECT:
            if (!U_WMRDELETEOBJECT_get(c, &u)) return Bad(r);
            if (!Slot(u)) return false;
            // Deleting replaces the slot with a default MetaObject.
            dc.Object(u) = MetaObject{};
            return true;

        case U_WMR_SETWINDOWORG:
            if (!U_WMRSETWINDOWORG_get(c, &p)) return Bad(r);
            dc.s.winOrg = Pt(p);
            // Every window change recomputes the mapping through MappingChanged.
            return Mapped();
        case U_WMR_SETWINDOWEXT:
            if (!U_WMRSETWINDOWEXT_get(c, &p)) return Bad(r);
            dc.s.winExt = Pt(p);
            return Mapped();
        case U_WMR_OFFSETWINDOWORG:
            if (!U_WMROFFSETWINDOWORG_get(c, &p)) return Bad(r);
            dc.s.winOrg += Pt(p);
            return Mapped();
        case U_WMR_SCALEWINDOWEXT:
            if (!U_WMRSCALEWINDOWEXT_get(c, &a, &b)) return Bad(r);
            // Extent becomes extent times b over a; an extent of 1000 with a 2 and b 3 becomes
            // 1500. A zero divisor in either axis leaves the extent unchanged.
            if (a.x != 0 && a.y != 0)
                dc.s.winExt = QPointF(dc.s.winExt.x() * b.x / a.x, dc.s.winExt.y() * b.y / a.y);
            return Mapped();

        case U_WMR_SETBKMODE:
            if (!U_WMRSETBKMODE_get(c, &u)) return Bad(r);
            // Any mode other than U_OPAQUE counts as transparent.
            dc.s.bkOpaque = u == U_OPAQUE;
            return true;
        case U_WMR_SETBKCOLOR:
            if (!U_WMRSETBKCOLOR_get(c, &color)) return Bad(r);
            dc.s.bkColor = Color(color);
            return true;
        case U_WMR_SETTEXTCOLOR:
            if (!U_WMRSETTEXTCOLOR_get(c, &color)) return Bad(r);
            dc.s.textColor = Color(color);
            return true;
        case U_WMR_SETTEXTALIGN:
            if (!U_WMRSETTEXTALIGN_get(c, &u)) return Bad(r);
            dc.s.textAlign = u;
            return true;
        case U_WMR_SETROP2:
            if (!U_WMRSETROP2_get(c, &u)) return Bad(r);
            dc.s.rop2 = PenModeOfRop2(u);
            return true;
        case U_WMR_SAVEDC: dc.Save(); return true;
        case U_WMR_RESTOREDC:
            if (!U_WMRRESTOREDC_get(c, &i)) return Bad(r);
            dc.Restore(i);
            return true;
        case U_WMR_INTERSECTCLIPRECT:
            if (!U_WMRINTERSECTCLIPRECT_get(c, &box)) return Bad(r);
            dc.IntersectClip(Box(box));
            return true;

        case U_WMR_MOVETO:
            if (!U_WMRMOVETO_get(c, &p)) return Bad(r);
            dc.MoveTo(Pt(p));
            return true;
        case U_WMR_LINETO:
            if (!U_WMRLINETO_get(c, &p)) return Bad(r);
            dc.LineTo(Pt(p));
            return true;
        case U_WMR_POLYLINE:
        case U_WMR_POLYGON: {
            const char* data = nullptr;
            // Polyline and polygon share parsing and differ only in the getter and the draw call.
            const int got = r.type == U_WMR_POLYLINE ? U_WMRPOLYLINE_get(c, &u, &data)
                                                     : U_WMRPOLYGON_get(c, &u, &data);
            std::vector<QPointF> pts;
            if (!got || !Points(r, data, u, pts)) return Bad(r);
            if (r.type == U_WMR_POLYLINE)
                dc.Polyline(pts);
            else
                dc.Polygon(pts);
            return true;
        }
        case U_WMR_POLYPOLYGON: return PolyPolygon(r);
        case U_WMR_RECTANGLE:
            if (!U_WMRRECTANGLE_get(c, &box)) return Bad(r);
            dc.Rectangle(Box(box));
            return true;
        case U_WMR_ROUNDRECT: {
            int16_t w = 0, h = 0;
            if (!U_WMRROUNDRECT_get(c, &w, &h, &box)) return Bad(r);
            dc.RoundRect(Box(box), QPointF(w, h));
            return true;
        }
        case U_WMR_ELLIPSE:
            if (!U_WMRELLIPSE_get(c, &box)) return Bad(r);
            dc.Ellipse(Box(box));
            return true;
        case U_WMR_ARC:
            if (!U_WMRARC_get(c, &a, &b, &box)) return Bad(r);
            dc.Arc(MetafileDc::ArcKind::Arc, Box(box), Pt(a), Pt(b));
            return true;
        case U_WMR_PIE:
            if (!U_WMRPIE_get(c, &a, &b, &box)) return Bad(r);
            dc.Arc(MetafileDc::ArcKind::Pie, Box(box), Pt(a), Pt(b));
            return true;
        case U_WMR_CHORD:
            if (!U_WMRCHORD_get(c, &a, &b, &box)) return Bad(r);
            dc.Arc(MetafileDc::ArcKind::Chord, Box(box), Pt(a), Pt(b));
            return true;
        case U_WMR_SETPIXEL:
            if (!U_WMRSETPIXEL_get(c, &color, &p)) return Bad(r);
            dc.SetPixel(Pt(p), Color(color));
            return true;
        case U_WMR_TEXTOUT:
        case U_WMR_EXTTEXTOUT: return Text(r);

        case U_WMR_PATBLT: {
            uint32_t rop = 0;
            if (!U_WMRPATBLT_get(c, &p, &a, &rop)) return Bad(r);
            // p is the top-left and a the width and height of the rectangle to fill.
            dc.PatBlt(QRectF(Pt(p), QSizeF(a.x, a.y)), rop);
            return true;
        }
        case U_WMR_STRETCHDIB:
        case U_WMR_DIBSTRETCHBLT:
        case U_WMR_DIBBITBLT: return Blit(r);
        default: return true; // escapes (comments) and records without effect here
        }
    }

private:
    MetafileDc dc;

    // Keeps the first message and returns false, so that a case can end with return Bad(r).
    bool Bad(const TMetafileRecord& r) {
        if (failure.isEmpty())
            failure = QStringLiteral("record of type %1 is malformed").arg(r.type);
        return false;
    }

    // n bytes at p lie within the record.
    static bool Within(const TMetafileRecord& r, const char* p, std::size_t n) {
        // The offset is checked first, then n is compared against the bytes left, so no pointer
        // past the record is formed. With size 20 and p at offset 16, n 4 passes and n 5 fails; n
        // 0 only checks that p lies in the record.
        return p && p >= r.data && std::size_t(p - r.data) <= r.size &&
               n <= r.size - std::size_t(p - r.data);
    }

    bool Mapped() {
        dc.MappingChanged();
        return true;
    }

    // Overwrites failure, unlike Bad.
    bool Slot(std::uint32_t i) {
        if (i >= dc.tableSize) {
            failure = QStringLiteral("object index %1 beyond the table of %2")
                          .arg(i)
                          .arg(dc.tableSize);
            return false;
        }
        return true;
    }

    // A new object takes the lowest free slot.
    bool Create(MetaObject o) {
        // Scans from slot 0 for the first Empty kind; a full table stops playback.
        for (std::size_t i = 0; i < dc.tableSize; ++i)
            if (MetaObject& slot = dc.Object(i); slot.kind == MetaObject::Empty) {
                slot = std::move(o);
                return true;
            }
        failure = QStringLiteral("more objects than the table of %1").arg(dc.tableSize);
        return false;
    }

    // Each point is two int16 values, x then y, so n points need 4n bytes, all checked before any
    // read.
    bool Points(const TMetafileRecord& r, const char* data, std::size_t n,
                std::vector<QPointF>& out) {
        if (!Within(r, data, 4 * n)) return false;
        out.reserve(n);
        for (std::size_t k = 0; k < n; ++k)
            out.emplace_back(MetafileGet<int16_t>(data + 4 * k), MetafileGet<int16_t>(data + 4 * k + 2));
        return true;
    }

    bool PolyPolygon(const TMetafileRecord& r) {
        uint16_t n = 0;
        const uint16_t* counts = nullptr;
        const char* data = nullptr;
        // The counts array is read before the points. Its 2n bytes are checked, and so is each
        // polygon's block of points.
        if (!U_WMRPOLYPOLYGON_get(r.data, &n, &counts, &data)) return Bad(r);
        const char* countBytes = reinterpret_cast<const char*>(counts);
        if (!Within(r, countBytes, 2 * std::size_t(n))) return Bad(r);
        std::vector<std::vector<QPointF>> polys;
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t count = MetafileGet<uint16_t>(countBytes + 2 * k);
            std::vector<QPointF> pts;
            if (!Points(r, data, count, pts)) return Bad(r);
            // data moves past each polygon's points; counts 3 and 4 read 12 bytes, advance 12,
            // then read 16 more, each checked against the record again.
            data += 4 * count;
            polys.push_back(std::move(pts));
        }
        dc.PolyPolygon(polys);
        return true;
    }

    bool Font(const TMetafileRecord& r) {
        const char* font = nullptr;
        // The record must hold at least 18 bytes of font data before the fixed fields are copied.
        if (!U_WMRCREATEFONTINDIRECT_get(r.data, &font) || !Within(r, font, 18)) return Bad(r);
        // The fixed fields; the face name follows within the record.
        U_FONT f{};
        std::memcpy(&f, font, offsetof(U_FONT, FaceName));
        const char* name = font + offsetof(U_FONT, FaceName);
        // The face name is read up to its first NUL, at most 32 bytes and never past the end of
        // the record.
        const std::size_t room = std::min<std::size_t>(32, r.size - std::size_t(name - r.data));
        const QByteArray bytes(name, qsizetype(strnlen(name, room)));
        // Shift JIS face names are decoded as such; every other charset is taken as Latin-1.
        const QString face = f.CharSet == U_SHIFTJIS_CHARSET ? DecodeShiftJis(bytes)
                                                             : QString::fromLatin1(bytes);
        return Create(MetafileDc::MakeFont(f.Height, f.Width, f.Weight, f.Italic, f.Underline,
                                           f.StrikeOut, f.CharSet, face));
    }

    // TEXTOUT and EXTTEXTOUT share one path. Only EXTTEXTOUT can carry a rectangle and
    // per-character advances.
    bool Text(const TMetafileRecord& r) {
        U_POINT16 at{};
        int16_t length = 0;
        uint16_t options = 0;
        const char* text = nullptr;
        const int16_t* dx = nullptr;
        U_RECT16 box{};
        std::optional<QRectF> rect;
        if (r.type == U_WMR_TEXTOUT) {
            if (!U_WMRTEXTOUT_get(r.data, &at, &length, &text)) return Bad(r);
        } else {
            if (!U_WMREXTTEXTOUT_get(r.data, &at, &length, &options, &text, &dx, &box))
                return Bad(r);
            // The rectangle is passed only when the opaque or clipped flag asks for it; otherwise
            // U_ETO_NO_RECT is added on the Text call.
            if (options & (U_ETO_OPAQUE | U_ETO_CLIPPED)) rect = Box(box);
        }
        // A negative length is refused, and the text bytes must lie in the record.
        if (length < 0 || !Within(r, text, std::size_t(length))) return Bad(r);
        const QByteArray bytes(text, length);
        // The charset comes from the currently selected font, not from the record.
        const std::uint8_t charset = dc.s.font.font.Charset;
        const QString shown =
            charset == U_SHIFTJIS_CHARSET ? DecodeShiftJis(bytes) : QString::fromLatin1(bytes);
        // Advances are given a byte; they are used when each character is one byte.
        std::vector<double> advances;
        const char* dxBytes = reinterpret_cast<const char*>(dx);
        // A double-byte Shift JIS string decodes to fewer characters than bytes, so its advances
        // are dropped; they are also dropped when the dx array does not fit in the record.
        if (dx && shown.size() == length && Within(r, dxBytes, 2 * std::size_t(length)))
            for (int k = 0; k < length; ++k)
                advances.push_back(MetafileGet<int16_t>(dxBytes + 2 * k));
        dc.Text(Pt(at), shown, advances, options | (rect ? 0 : U_ETO_NO_RECT), rect);
        return true;
    }

    bool Packed(const TMetafileRecord& r, const char* dib, QImage& out, bool* bottomUp = nullptr) {
        // n 0 checks only that dib lies in the record; the decoder receives every byte from dib to
        // the record's end.
        if (!Within(r, dib, 0)) return Bad(r);
        const TDibResult got =
            DecodePackedDib(dib, r.size - std::size_t(dib - r.data), out, bottomUp);
        if (got == TDibResult::Ok) dc.NoteDecoded(out);
        // TooLarge and Malformed stop playback. Any other result returns true, and callers skip a
        // null image.
        if (got == TDibResult::TooLarge) {
            failure = QStringLiteral("an embedded bitmap beyond %1 pixels a side or %2 in all")
                          .arg(kMaxPictureSide)
                          .arg(kMaxMetafilePixels);
            return false;
        }
        if (got == TDibResult::Malformed) {
            failure = QStringLiteral("an embedded bitmap whose pixels do not fit its record");
            return false;
        }
        return true;
    }

    bool Blit(const TMetafileRecord& r) {
        U_POINT16 dst{}, cDst{}, src{}, cSrc{};
        uint16_t usage = U_DIB_RGB_COLORS;
        uint32_t rop = 0;
        const char* dib = nullptr;
        int got = 0;
        if (r.type == U_WMR_STRETCHDIB)
            got = U_WMRSTRETCHDIB_get(r.data, &dst, &cDst, &src, &cSrc, &usage, &rop, &dib);
        else if (r.type == U_WMR_DIBSTRETCHBLT)
            got = U_WMRDIBSTRETCHBLT_get(r.data, &dst, &cDst, &src, &cSrc, &rop, &dib);
        else
            got = U_WMRDIBBITBLT_get(r.data, &dst, &cDst, &src, &rop, &dib), cSrc = cDst;
        if (!got) return Bad(r);
        const QRectF to(Pt(dst), QSizeF(cDst.x, cDst.y));
        // A record without a bitmap is a pattern fill of the destination with its raster
        // operation.
        if (!dib) {
            dc.PatBlt(to, rop);
            return true;
        }
        // Only STRETCHDIB reads usage, and bitmaps with any usage other than RGB colours are
        // skipped without error.
        if (usage != U_DIB_RGB_COLORS) return true;
        QImage picture;
        bool bottomUp = true;
        if (!Packed(r, dib, picture, &bottomUp)) return false;
        if (picture.isNull()) return true;
        // The stretched bitmap's source y counts from the bottom row of a bottom-up bitmap.
        const double top =
            r.type == U_WMR_STRETCHDIB && bottomUp ? picture.height() - src.y - cSrc.y : src.y;
        dc.Blit(to, picture, QRectF(src.x, top, cSrc.x, cSrc.y), rop);
        return true;
    }
};

} // namespace

// Walks the records once to find the window, then turns its extent into a pixel size that
// MetafilePictureSize checks.
bool WmfPictureSize(const QByteArray& bytes, QSize* size, QString* error) {
    QPointF org, ext;
    double unitsPerInch = 0;
    if (!Window(bytes, org, ext, nullptr, &unitsPerInch, error)) return false;
    // A placeable file's box at its units an inch; a plain one's window one unit a pixel.
    const double scale = unitsPerInch > 0 ? kMetafilePixelsPerInch / unitsPerInch : 1;
    // A placeable extent of 2880 at 1440 units an inch is two inches, so twice
    // kMetafilePixelsPerInch; the result is rounded to the nearest whole pixel.
    const double w = std::nearbyint(std::abs(ext.x()) * scale),
                 h = std::nearbyint(std::abs(ext.y()) * scale);
    return MetafilePictureSize(w, h, size, error);
}

// Walks the bytes twice: once in Window for the mapping and table size, then once to play. Playing
// stops when a record fails or the pixel work passes the limit.
bool PlayWmfRecords(const QByteArray& bytes, QImage& picture, QRect frame, QString* error,
                    std::uint64_t* written) {
    QPointF org, ext;
    unsigned tableSize = 0;
    if (!Window(bytes, org, ext, &tableSize, nullptr, error)) return false;
    WmfPlayer player(picture, frame, org, ext, tableSize);
    QString walkError;
    const bool walked = WalkWmfRecords(
        bytes, nullptr, nullptr,
        [&](const TMetafileRecord& r) { return player.Record(r) && player.WithinWork(); },
        &walkError);
    // The pixel count is reported even when playback fails.
    if (written) *written = player.PixelsWritten();
    // The player's message wins over the walk's, since a false from the callback can also end the
    // walk.
    if (!player.failure.isEmpty()) {
        if (error) *error = player.failure;
        return false;
    }
    if (!walked && error) *error = walkError;
    return walked;
}
