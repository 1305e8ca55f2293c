// Enhanced metafile records played into the device context.
#include "platform/metafile_codes.h"
#include "platform/metafile_dc.h"
#include "platform/metafile_dib_read.h"
#include "platform/metafile_formats.h"
#include "platform/metafile_records.h"
#include "platform/picture_file.h"

#include <cmath>
#include <cstring>
#include <uemf.h>

namespace {

// The picture frame in reference device pixels, and its physical size in millimetres.
struct Frame {
    // The frame's origin and size, converted from hundredths of a millimetre into reference device
    // pixels.
    double left = 0, top = 0, width = 0, height = 0;
    // Pixels per millimetre, from the device size divided by its millimetre size.
    double pixelsPerMmX = 0, pixelsPerMmY = 0;
    double widthMm = 0, heightMm = 0;
};

// Offsets follow the EMF header: bounds at 8, frame at 24, device size at 72, millimetre size at
// 80, and 88 bytes in all.
bool ReadFrame(const QByteArray& bytes, Frame& f, QString* error) {
    if (SniffMetafile(bytes) != TMetafileFormat::Emf || bytes.size() < 88) {
        if (error) *error = QStringLiteral("no EMF header");
        return false;
    }
    const char* h = bytes.constData();
    const auto get = [&](std::size_t at) { return double(MetafileGet<std::int32_t>(h + at)); };
    const double bl = get(8), bt = get(12), br = get(16), bb = get(20);
    const double fl = get(24), ft = get(28), fr = get(32), fb = get(36);
    const double dx = get(72), dy = get(76), mx = get(80), my = get(84);
    // A device of 960 pixels over 254 mm gives 960 / 254 ≈ 3.78 pixels per millimetre.
    if (dx > 0 && dy > 0 && mx > 0 && my > 0) f.pixelsPerMmX = dx / mx, f.pixelsPerMmY = dy / my;
    // The frame is used when the scale is known and the frame is not empty. A frame 2540 wide then
    // gives 25.4 × 3.78 ≈ 96 pixels.
    if (f.pixelsPerMmX > 0 && fr > fl && fb > ft) {
        f.left = fl / 100 * f.pixelsPerMmX;
        f.top = ft / 100 * f.pixelsPerMmY;
        f.width = (fr - fl) / 100 * f.pixelsPerMmX;
        f.height = (fb - ft) / 100 * f.pixelsPerMmY;
    } else if (br >= bl && bb >= bt) {
        // Otherwise the inclusive bounds are used, so right 99 and left 0 give a width of 100.
        f.left = bl, f.top = bt, f.width = br - bl + 1, f.height = bb - bt + 1;
    }
    // Without a usable device size, 96 pixels an inch (≈ 3.78 a millimetre) is assumed on both
    // axes.
    if (f.pixelsPerMmX <= 0) f.pixelsPerMmX = f.pixelsPerMmY = kMetafilePixelsPerInch / 25.4;
    f.widthMm = f.width / f.pixelsPerMmX;
    f.heightMm = f.height / f.pixelsPerMmY;
    // The negated test also rejects NaN. A header with neither a usable frame nor usable bounds
    // leaves the width at 0 and fails here.
    if (!(f.width >= 0.5 && f.height >= 0.5)) {
        if (error) *error = QStringLiteral("the header gives no picture size");
        return false;
    }
    return true;
}

// Reads each EMF record's fields and passes them to MetafileDc. After each record it checks
// whether the record was read past its end, and the caller checks the work limit.
class EmfPlayer {
public:
    // Points map first by moving the frame's corner to the origin, then by scaling frame onto the
    // target rectangle, then by moving to the target's corner. A frame 200 wide drawn 100 wide
    // halves every x.
    EmfPlayer(QImage& picture, QRect frame, const Frame& f)
        : dc(picture,
             QTransform::fromTranslate(-f.left, -f.top) *
                 QTransform::fromScale(frame.width() / f.width, frame.height() / f.height) *
                 QTransform::fromTranslate(frame.x(), frame.y()),
             f.pixelsPerMmX, f.pixelsPerMmY) {}

    // The first reason playing stopped. PlayEmfRecords reports it ahead of any walker error.
    QString failure;

    // False once the records have written more pixels than a file may have written.
    bool WithinWork() { return dc.WithinWork(failure); }
    std::uint64_t PixelsWritten() const { return dc.PixelsWritten(); }

    // Plays the record; false when it is unsafe, with the reason in failure.
    bool Record(const TMetafileRecord& r) {
        // A read past the end flags the whole record as failed, even when Play returned true using
        // zero values.
        shortRead = false;
        const bool played = Play(r);
        if (shortRead) {
            failure = QStringLiteral("record of type %1 is shorter than its minimum").arg(r.type);
            return false;
        }
        return played;
    }

private:
    MetafileDc dc;
    bool shortRead = false;

    // A field of the record; reading beyond the record's end marks the record as short.
    template <class T> T At(const TMetafileRecord& r, std::size_t offset) {
        // offset is checked first, so r.size - offset cannot wrap around.
        if (offset > r.size || sizeof(T) > r.size - offset) {
            shortRead = true;
            return T{};
        }
        return MetafileGet<T>(r.data + offset);
    }
    TColor Color(const TMetafileRecord& r, std::size_t offset) {
        const auto c = At<U_COLORREF>(r, offset);
        // The colour reference stores red in the low byte, then green and blue.
        return TColor(c.Red | c.Green << 8 | c.Blue << 16);
    }
    QPointF Point(const TMetafileRecord& r, std::size_t offset) {
        return QPointF(At<std::int32_t>(r, offset), At<std::int32_t>(r, offset + 4));
    }
    QRectF Box(const TMetafileRecord& r, std::size_t offset) {
        return QRectF(Point(r, offset), Point(r, offset + 8));
    }

    bool Play(const TMetafileRecord& r) {
        switch (r.type) {
        case U_EMR_HEADER:
            // nHandles, after the frame, the signature, the version, the byte and record counts.
            dc.tableSize = At<std::uint16_t>(r, 56);
            return true;
        case U_EMR_EOF: return true;

        case U_EMR_CREATEPEN: {
            if (!Slot(At<std::uint32_t>(r, 8))) return false;
            const std::uint32_t style = At<std::uint32_t>(r, 12);
            // Pen style at 12, the width as the x of a point at 16, and the colour at 24.
            Object() = MetafileDc::MakePen(style, At<std::int32_t>(r, 16), Color(r, 24), false);
            return true;
        }
        case U_EMR_EXTCREATEPEN: {
            if (!Slot(At<std::uint32_t>(r, 8))) return false;
            std::uint32_t style = At<std::uint32_t>(r, 28);
            // A null brush in the pen's own brush style turns it into a null pen by replacing the
            // low four style bits.
            if (At<std::uint32_t>(r, 36) == U_BS_NULL) style = (style & ~0xFu) | U_PS_NULL;
            Object() = MetafileDc::MakePen(style, At<std::uint32_t>(r, 32), Color(r, 40),
                                            (style & U_PS_TYPE_MASK) == U_PS_GEOMETRIC);
            return true;
        }
        case U_EMR_CREATEBRUSHINDIRECT:
            if (!Slot(At<std::uint32_t>(r, 8))) return false;
            // Brush style, colour and hatch follow one another from offset 12.
            Object() = MetafileDc::MakeBrush(At<std::uint32_t>(r, 12), Color(r, 16),
                                              At<std::uint32_t>(r, 20));
            return true;
        case U_EMR_CREATEDIBPATTERNBRUSHPT:
        case U_EMR_CREATEMONOBRUSH: {
            if (!Slot(At<std::uint32_t>(r, 8))) return false;
            QImage pattern;
            const TDibResult got = Dib(r, At<std::uint32_t>(r, 12), 16, pattern);
            // A bitmap that does not fit stops playing. An unsupported one still fills the slot
            // with a plain solid black brush.
            if (got == TDibResult::Malformed || got == TDibResult::TooLarge) return false;
            MetaObject o = MetafileDc::MakeBrush(U_BS_SOLID, clBlack, 0);
            if (got == TDibResult::Ok) o.pattern = std::make_shared<TBitmap>(pattern);
            Object() = std::move(o);
            return true;
        }
        case U_EMR_EXTCREATEFONTINDIRECTW: {
            if (!Slot(At<std::uint32_t>(r, 8))) return false;
            // The logical font ends with its 32-unit face at 40, so 104 bytes also covers the four
            // flag bytes read directly at 32–35 without At.
            if (r.size < 104) return Bad(r, "font record too short");
            std::u16string face;
            for (std::size_t i = 0; i < 32; ++i) {
                // The face stops at its first zero unit, or after 32 units when there is none.
                const auto c = At<std::uint16_t>(r, 40 + 2 * i);
                if (!c) break;
                face += char16_t(c);
            }
            const auto* b = reinterpret_cast<const unsigned char*>(r.data + 32);
            Object() = MetafileDc::MakeFont(At<std::int32_t>(r, 12), At<std::int32_t>(r, 16),
                                             At<std::int32_t>(r, 28), b[0], b[1], b[2], b[3],
                                             QString::fromStdU16String(face));
            return true;
        }
        case U_EMR_CREATEPALETTE:
            if (!Slot(At<std::uint32_t>(r, 8))) return false;
            // Palettes only take their slot, so later selects and deletes of that index stay
            // valid.
            Object().kind = MetaObject::Other;
            return true;
        case U_EMR_SELECTOBJECT: {
            const std::uint32_t ih = At<std::uint32_t>(r, 8);
            // The high bit marks a stock object, which has no slot to check.
            if (ih & U_STOCK_OBJECT) {
                dc.SelectStock(ih & ~U_STOCK_OBJECT);
                return true;
            }
            if (!Slot(ih)) return false;
            dc.Select(dc.Object(ih));
            return true;
        }
        case U_EMR_DELETEOBJECT: {
            const std::uint32_t ih = At<std::uint32_t>(r, 8);
            // Stock objects are never freed. Deleting an ordinary one empties its slot, and
            // selecting it later selects that empty object.
            if (ih & U_STOCK_OBJECT) return true;
            if (!Slot(ih)) return false;
            dc.Object(ih) = MetaObject{};
            return true;
        }

        case U_EMR_SETMAPMODE:
            dc.s.mapMode = int(At<std::uint32_t>(r, 8));
            // Every change to the mapping records is reported to the DC through Mapped.
            return Mapped();
        case U_EMR_SETWINDOWEXTEX: dc.s.winExt = Point(r, 8); return Mapped();
        case U_EMR_SETWINDOWORGEX: dc.s.winOrg = Point(r, 8); return Mapped();
        case U_EMR_SETVIEWPORTEXTEX: dc.s.vpExt = Point(r, 8); return Mapped();
        case U_EMR_SETVIEWPORTORGEX: dc.s.vpOrg = Point(r, 8); return Mapped();
        case U_EMR_SCALEVIEWPORTEXTEX:
        case U_EMR_SCALEWINDOWEXTEX: {
            QPointF& ext = r.type == U_EMR_SCALEWINDOWEXTEX ? dc.s.winExt : dc.s.vpExt;
            // The numerators are at 8 and 16 and the denominators at 12 and 20. A zero denominator
            // leaves the extent unchanged.
            const double xd = At<std::int32_t>(r, 12), yd = At<std::int32_t>(r, 20);
            if (xd != 0 && yd != 0)
                ext = QPointF(ext.x() * At<std::int32_t>(r, 8) / xd,
                              ext.y() * At<std::int32_t>(r, 16) / yd);
            return Mapped();
        }
        case U_EMR_SETWORLDTRANSFORM:
        case U_EMR_MODIFYWORLDTRANSFORM: {
            float m[6];
            for (int i = 0; i < 6; ++i) m[i] = At<float>(r, 8 + 4 * std::size_t(i));
            // A transform with any non-finite entry ignores the whole record.
            for (float v : m)
                if (!std::isfinite(v)) return true;
            const QTransform x(m[0], m[1], m[2], m[3], m[4], m[5]);
            const std::uint32_t mode =
                r.type == U_EMR_SETWORLDTRANSFORM ? 4 : At<std::uint32_t>(r, 32);
            if (mode == U_MWT_IDENTITY) dc.s.world = QTransform();
            else if (mode == U_MWT_LEFTMULTIPLY) dc.s.world = x * dc.s.world;
            else if (mode == U_MWT_RIGHTMULTIPLY) dc.s.world = dc.s.world * x;
            else if (mode == 4) dc.s.world = x;
            return Mapped();
        }

        case U_EMR_SETBKMODE: dc.s.bkOpaque = At<std::uint32_t>(r, 8) == U_OPAQUE; return true;
        case U_EMR_SETBKCOLOR: dc.s.bkColor = Color(r, 8); return true;
        case U_EMR_SETTEXTCOLOR: dc.s.textColor = Color(r, 8); return true;
        case U_EMR_SETTEXTALIGN: dc.s.textAlign = At<std::uint32_t>(r, 8); return true;
        case U_EMR_SETROP2: dc.s.rop2 = PenModeOfRop2(At<std::uint32_t>(r, 8)); return true;
        case U_EMR_SAVEDC: dc.Save(); return true;
        case U_EMR_RESTOREDC: dc.Restore(At<std::int32_t>(r, 8)); return true;

        case U_EMR_INTERSECTCLIPRECT: dc.IntersectClip(Box(r, 8)); return true;
        case U_EMR_EXTSELECTCLIPRGN: return ClipRegion(r);

        case U_EMR_MOVETOEX: dc.MoveTo(Point(r, 8)); return true;
        case U_EMR_LINETO: dc.LineTo(Point(r, 8)); return true;
        case U_EMR_POLYLINE:
        case U_EMR_POLYLINE16:
        case U_EMR_POLYGON:
        case U_EMR_POLYGON16:
        case U_EMR_POLYBEZIER:
        case U_EMR_POLYBEZIER16:
        case U_EMR_POLYBEZIERTO:
        case U_EMR_POLYBEZIERTO16:
        case U_EMR_POLYLINETO:
        case U_EMR_POLYLINETO16: return Poly(r);
        case U_EMR_POLYPOLYLINE:
        case U_EMR_POLYPOLYLINE16:
        case U_EMR_POLYPOLYGON:
        case U_EMR_POLYPOLYGON16: return PolyPoly(r);
        case U_EMR_RECTANGLE: dc.Rectangle(Box(r, 8)); return true;
        case U_EMR_ROUNDRECT: dc.RoundRect(Box(r, 8), Point(r, 24)); return true;
        case U_EMR_ELLIPSE: dc.Ellipse(Box(r, 8)); return true;
        case U_EMR_ARC:
        case U_EMR_PIE:
        case U_EMR_CHORD: {
            const auto kind = r.type == U_EMR_ARC   ? MetafileDc::ArcKind::Arc
                              : r.type == U_EMR_PIE ? MetafileDc::ArcKind::Pie
                                                    : MetafileDc::ArcKind::Chord;
            dc.Arc(kind, Box(r, 8), Point(r, 24), Point(r, 32));
            return true;
        }
        case U_EMR_SETPIXELV: dc.SetPixel(Point(r, 8), Color(r, 16)); return true;
        case U_EMR_EXTTEXTOUTW:
        case U_EMR_EXTTEXTOUTA: return Text(r);

        case U_EMR_BITBLT:
        case U_EMR_STRETCHBLT: return Blt(r);
        case U_EMR_STRETCHDIBITS: return StretchDibits(r);

        case U_EMR_BEGINPATH: dc.BeginPath(); return true;
        case U_EMR_ENDPATH: dc.EndPath(); return true;
        case U_EMR_CLOSEFIGURE: dc.CloseFigure(); return true;
        case U_EMR_ABORTPATH: dc.AbortPath(); return true;
        case U_EMR_FILLPATH: dc.FillPath(); return true;
        case U_EMR_STROKEPATH: dc.StrokePath(); return true;
        case U_EMR_STROKEANDFILLPATH: dc.StrokeAndFillPath(); return true;
        case U_EMR_SELECTCLIPPATH: dc.SelectClipPath(); return true;
        // Unknown types pass as well, so playing goes on past them.
        default: return true; // comments (also EMF+ ones) and records without effect here
        }
    }

    bool Bad(const TMetafileRecord& r, const char* why) {
        failure = QStringLiteral("record of type %1: %2").arg(r.type).arg(QLatin1String(why));
        return false;
    }

    // Index 0 stands for the metafile itself; objects take 1 up to the header's count.
    bool Slot(std::uint32_t ih) {
        // Indexes at or beyond nHandles fail, as does 0. With nHandles 5, objects use 1 to 4.
        if (ih == 0 || ih >= dc.tableSize) {
            failure = QStringLiteral("object index %1 beyond the table of %2")
                          .arg(ih)
                          .arg(dc.tableSize);
            return false;
        }
        current = ih;
        return true;
    }
    // The slot the last check passed.
    std::uint32_t current = 0;
    // Object() uses the index of the last Slot call that passed, so each case calls Slot before
    // Object().
    MetaObject& Object() { return dc.Object(current); }

    bool Mapped() {
        dc.MappingChanged();
        return true;
    }

    // A bitmap whose header offset and size are at at, at + 4, pixel offset and size at
    // at + 8, at + 12, all within the record.
    TDibResult Dib(const TMetafileRecord& r, std::uint32_t usage, std::size_t at, QImage& out,
                   bool* bottomUp = nullptr) {
        // Offsets count from the record's start. 64-bit sums keep the bounds check from wrapping.
        const std::uint64_t offBmi = At<std::uint32_t>(r, at), cbBmi = At<std::uint32_t>(r, at + 4),
                            offBits = At<std::uint32_t>(r, at + 8),
                            cbBits = At<std::uint32_t>(r, at + 12);
        // A record with no header carries no bitmap. That is checked before the bounds, so a zero
        // header never fails.
        if (cbBmi == 0) return TDibResult::Unsupported;
        if (offBmi + cbBmi > r.size || offBits + cbBits > r.size) {
            failure = QStringLiteral("bitmap beyond its record");
            return TDibResult::Malformed;
        }
        // Only direct RGB colours are decoded. Palette-index bitmaps are skipped as unsupported.
        if (usage != U_DIB_RGB_COLORS) return TDibResult::Unsupported;
        const TDibResult got = DecodeDib(r.data + offBmi, std::size_t(cbBmi), r.data + offBits,
                                         std::size_t(cbBits), out, bottomUp);
        // Each bitmap that decodes is passed to dc.NoteDecoded.
        if (got == TDibResult::Ok) dc.NoteDecoded(out);
        if (got == TDibResult::TooLarge)
            failure = QStringLiteral("an embedded bitmap beyond %1 pixels a side or %2 in all")
                          .arg(kMaxPictureSide)
                          .arg(kMaxMetafilePixels);
        else if (got == TDibResult::Malformed)
            failure = QStringLiteral("an embedded bitmap whose pixels do not fit its record");
        return got;
    }

    // count points from pointsAt, 16 or 32 bits a coordinate.
    bool Points(const TMetafileRecord& r, std::size_t pointsAt, bool small, std::uint64_t count,
                std::vector<QPointF>& out) {
        // Every point is bounds-checked here before any is read. At most 2³² points of 8 bytes
        // each still fit in 64 bits.
        const std::uint64_t bytes = count * (small ? 4 : 8);
        if (pointsAt + bytes > r.size) return Bad(r, "points beyond the record");
        out.reserve(std::size_t(count));
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::size_t at = pointsAt + std::size_t(i) * (small ? 4 : 8);
            out.push_back(small ? QPointF(At<std::int16_t>(r, at), At<std::int16_t>(r, at + 2))
                                : Point(r, at));
        }
        return true;
    }

    static bool Small(std::uint32_t type) {
        // The 16-bit variants have consecutive type numbers, from POLYBEZIER16 to POLYPOLYGON16.
        return type >= U_EMR_POLYBEZIER16 && type <= U_EMR_POLYPOLYGON16;
    }

    bool Poly(const TMetafileRecord& r) {
        if (r.size < 28) return Bad(r, "record too short");
        std::vector<QPointF> pts;
        // The point count is at 24 and the points start at 28, after the bounds rectangle.
        if (!Points(r, 28, Small(r.type), At<std::uint32_t>(r, 24), pts)) return false;
        switch (r.type) {
        case U_EMR_POLYLINE:
        case U_EMR_POLYLINE16: dc.Polyline(pts); break;
        case U_EMR_POLYGON:
        case U_EMR_POLYGON16: dc.Polygon(pts); break;
        case U_EMR_POLYBEZIER:
        case U_EMR_POLYBEZIER16: dc.PolyBezier(pts); break;
        case U_EMR_POLYBEZIERTO:
        case U_EMR_POLYBEZIERTO16: dc.PolyBezierTo(pts); break;
        // Only the two POLYLINETO types reach the default case.
        default: dc.PolylineTo(pts); break;
        }
        return true;
    }

    bool PolyPoly(const TMetafileRecord& r) {
        if (r.size < 32) return Bad(r, "record too short");
        // Counts: n polygons at 24 and total points at 28. The per-polygon counts start at 32, and
        // the points follow them.
        const std::uint64_t n = At<std::uint32_t>(r, 24), total = At<std::uint32_t>(r, 28);
        if (32 + 4 * n > r.size) return Bad(r, "counts beyond the record");
        std::vector<QPointF> all;
        if (!Points(r, std::size_t(32 + 4 * n), Small(r.type), total, all)) return false;
        std::vector<std::vector<QPointF>> polys;
        std::uint64_t used = 0;
        for (std::uint64_t i = 0; i < n; ++i) {
            // With n = 2, counts 3 and 4 and total 7, the polygons take points 0–2 and 3–6. Points
            // left over after the last count are ignored.
            const std::uint64_t c = At<std::uint32_t>(r, std::size_t(32 + 4 * i));
            if (used + c > total) return Bad(r, "counts beyond the points");
            polys.emplace_back(all.begin() + std::ptrdiff_t(used),
                               all.begin() + std::ptrdiff_t(used + c));
            used += c;
        }
        const bool closed = r.type == U_EMR_POLYPOLYGON || r.type == U_EMR_POLYPOLYGON16;
        if (closed) {
            dc.PolyPolygon(polys);
        } else {
            // Polylines are drawn one at a time, each with its own points.
            for (const auto& p : polys) dc.Polyline(p);
        }
        return true;
    }

    // Region data starts at 16: rectangle count at 24, bounds at 32 and rectangles at 48. A cb
    // below 32 gives an empty list, as in a reset to the full surface.
    bool ClipRegion(const TMetafileRecord& r) {
        const std::uint64_t cb = At<std::uint32_t>(r, 8);
        const std::uint32_t mode = At<std::uint32_t>(r, 12);
        std::vector<QRectF> rects;
        if (cb >= 32) {
            if (16 + cb > r.size) return Bad(r, "region beyond the record");
            const std::uint64_t count = At<std::uint32_t>(r, 24);
            // cb = 64 holds 32 header bytes and at most two 16-byte rectangles.
            if (32 + 16 * count > cb) return Bad(r, "region rectangles beyond the region");
            for (std::uint64_t i = 0; i < count; ++i) {
                const std::size_t at = std::size_t(48 + 16 * i);
                rects.emplace_back(Point(r, at), Point(r, at + 8));
            }
        }
        dc.SelectClipRects(rects, mode);
        return true;
    }

    bool Text(const TMetafileRecord& r) {
        if (r.size < 56) return Bad(r, "record too short");
        // The text block starts at 36: reference point, character count at 44, string offset at
        // 48, options at 52.
        const bool wide = r.type == U_EMR_EXTTEXTOUTW;
        const QPointF at = Point(r, 36);
        const std::uint64_t n = At<std::uint32_t>(r, 44), off = At<std::uint32_t>(r, 48);
        const std::uint32_t options = At<std::uint32_t>(r, 52);
        // Counts and offsets are 64-bit, so the sum cannot wrap past the record's size.
        if (off + n * (wide ? 2 : 1) > r.size) return Bad(r, "text beyond the record");
        QString text;
        if (wide) {
            std::u16string chars(std::size_t(n), u'\0');
            std::memcpy(chars.data(), r.data + off, std::size_t(n) * 2);
            text = QString::fromStdU16String(chars);
        } else {
            // The 8-bit variant is read as Latin-1.
            text = QString::fromLatin1(r.data + off, qsizetype(n));
        }
        std::optional<QRectF> rect;
        std::size_t dxAt = 56;
        // A clipping rectangle at 56 is present unless U_ETO_NO_RECT is set. When it is there, the
        // spacing offset moves from 56 to 72.
        if (!(options & U_ETO_NO_RECT)) {
            if (r.size < 76) return Bad(r, "record too short");
            rect = Box(r, 56);
            dxAt = 72;
        }
        std::vector<double> dx;
        const std::uint64_t offDx = r.size >= dxAt + 4 ? At<std::uint32_t>(r, dxAt) : 0;
        // With U_ETO_PDY each entry is an x and y pair, and only the x advance is kept.
        const std::uint64_t step = options & U_ETO_PDY ? 8 : 4;
        // Spacing that is absent or does not fit inside the record is dropped, and the text is
        // drawn without it.
        if (offDx && offDx + n * step <= r.size)
            for (std::uint64_t i = 0; i < n; ++i)
                dx.push_back(At<std::int32_t>(r, std::size_t(offDx + i * step)));
        dc.Text(at, text, dx, options, rect);
        return true;
    }

    bool Blt(const TMetafileRecord& r) {
        const bool stretch = r.type == U_EMR_STRETCHBLT;
        // The fixed part ends at 100 bytes. STRETCHBLT adds the source width and height at 100 and
        // 104.
        if (r.size < (stretch ? 108u : 100u)) return Bad(r, "record too short");
        const QPointF dest = Point(r, 24), cDest = Point(r, 32), src = Point(r, 44);
        const std::uint32_t rop = At<std::uint32_t>(r, 40);
        const QRectF to(dest, QSizeF(cDest.x(), cDest.y()));
        QImage picture;
        const TDibResult got = Dib(r, At<std::uint32_t>(r, 80), 84, picture);
        if (got == TDibResult::Malformed || got == TDibResult::TooLarge) return false;
        if (got != TDibResult::Ok) {
            // A header size of 0 at 88 means there is no source, so the raster operation runs with
            // the brush alone. A source that exists but is unsupported is skipped.
            if (At<std::uint32_t>(r, 88) == 0) dc.PatBlt(to, rop);
            return true;
        }
        // A plain blit copies a source the same size as its destination.
        const QPointF size = stretch ? Point(r, 100) : cDest;
        dc.Blit(to, picture, QRectF(src, QSizeF(size.x(), size.y())), rop);
        return true;
    }

    bool StretchDibits(const TMetafileRecord& r) {
        if (r.size < 80) return Bad(r, "record too short");
        QImage picture;
        bool bottomUp = true;
        // The header and pixel fields start at 48 and the usage is at 64. bottomUp stays true
        // unless the decoder reports otherwise.
        const TDibResult got = Dib(r, At<std::uint32_t>(r, 64), 48, picture, &bottomUp);
        if (got == TDibResult::Malformed || got == TDibResult::TooLarge) return false;
        const QPointF dest = Point(r, 24), src = Point(r, 32), cSrc = Point(r, 40),
                      cDest = Point(r, 72);
        const std::uint32_t rop = At<std::uint32_t>(r, 68);
        const QRectF to(dest, QSizeF(cDest.x(), cDest.y()));
        if (got != TDibResult::Ok) {
            if (At<std::uint32_t>(r, 52) == 0) dc.PatBlt(to, rop);
            return true;
        }
        // The source's y counts from the bottom row of a bottom-up bitmap.
        const double top = bottomUp ? picture.height() - src.y() - cSrc.y() : src.y();
        dc.Blit(to, picture, QRectF(src.x(), top, cSrc.x(), cSrc.y()), rop);
        return true;
    }
};

} // namespace

bool EmfPictureSize(const QByteArray& bytes, QSize* size, QString* error) {
    Frame f;
    if (!ReadFrame(bytes, f, error)) return false;
    // The size is the physical frame at 96 pixels an inch: 25.4 mm gives 96 pixels.
    const double w = std::nearbyint(f.widthMm / 25.4 * kMetafilePixelsPerInch),
                 h = std::nearbyint(f.heightMm / 25.4 * kMetafilePixelsPerInch);
    return MetafilePictureSize(w, h, size, error);
}

bool PlayEmfRecords(const QByteArray& bytes, QImage& picture, QRect frame, QString* error,
                    std::uint64_t* written) {
    Frame f;
    if (!ReadFrame(bytes, f, error)) return false;
    EmfPlayer player(picture, frame, f);
    QString walkError;
    // Walking stops at the first record that fails or that pushes the written pixels past the
    // limit.
    const bool walked = WalkEmfRecords(
        bytes, [&](const TMetafileRecord& r) { return player.Record(r) && player.WithinWork(); },
        &walkError);
    // The pixel count is reported even when playing failed partway.
    if (written) *written = player.PixelsWritten();
    if (!player.failure.isEmpty()) {
        if (error) *error = player.failure;
        return false;
    }
    if (!walked && error) *error = walkError;
    return walked;
}
