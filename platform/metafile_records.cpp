/*
 * Recognises EMF and WMF bytes by how they start, then walks their records one after another,
 * handing each to a visitor only after checking its size against the bytes left and, where known,
 * its fields. EMF records also go through libuemf's own safety check. WMF records get the player's
 * own check of the counts and lengths that libuemf's readers take on trust. Both walkers stop with
 * a reason at the first bad record, after kMaxMetafileRecords records, or when the bytes end
 * before the end record. MetafilePictureSize turns a frame's size into a picture size within
 * kMaxPictureSide.
 */
#include "platform/metafile_records.h"

#include "platform/picture_file.h"

#include <algorithm>
#include <limits>
#include <uemf.h>
#include <uemf_safe.h>

namespace {

// Leaves things as they are when the caller gave no place for a reason.
void Fail(QString* error, const QString& why) {
    if (error) *error = why;
}

// The least size of a WMF record the player reads, as libuemf's reader of it takes it.
std::size_t WmfMinimumSize(std::uint32_t type) {
    // Types not listed here only need U_SIZE_METARECORD bytes.
    switch (type) {
    case U_WMR_CREATEPENINDIRECT: return U_SIZE_WMRCREATEPENINDIRECT;
    case U_WMR_CREATEBRUSHINDIRECT: return U_SIZE_WMRCREATEBRUSHINDIRECT;
    case U_WMR_DIBCREATEPATTERNBRUSH: return U_SIZE_WMRDIBCREATEPATTERNBRUSH;
    case U_WMR_CREATEFONTINDIRECT: return U_SIZE_WMRCREATEFONTINDIRECT;
    case U_WMR_SELECTOBJECT: return U_SIZE_WMRSELECTOBJECT;
    case U_WMR_DELETEOBJECT: return U_SIZE_WMRDELETEOBJECT;
    case U_WMR_SETWINDOWORG: return U_SIZE_WMRSETWINDOWORG;
    case U_WMR_SETWINDOWEXT: return U_SIZE_WMRSETWINDOWEXT;
    case U_WMR_OFFSETWINDOWORG: return U_SIZE_WMROFFSETWINDOWORG;
    case U_WMR_SCALEWINDOWEXT: return U_SIZE_WMRSCALEWINDOWEXT;
    case U_WMR_SETBKMODE: return U_SIZE_WMRSETBKMODE;
    case U_WMR_SETBKCOLOR: return U_SIZE_WMRSETBKCOLOR;
    case U_WMR_SETTEXTCOLOR: return U_SIZE_WMRSETTEXTCOLOR;
    case U_WMR_SETTEXTALIGN: return U_SIZE_WMRSETTEXTALIGN;
    case U_WMR_SETROP2: return U_SIZE_WMRSETROP2;
    case U_WMR_RESTOREDC: return U_SIZE_WMRRESTOREDC;
    case U_WMR_INTERSECTCLIPRECT: return U_SIZE_WMRINTERSECTCLIPRECT;
    case U_WMR_MOVETO: return U_SIZE_WMRMOVETO;
    case U_WMR_LINETO: return U_SIZE_WMRLINETO;
    case U_WMR_POLYLINE: return U_SIZE_WMRPOLYLINE;
    case U_WMR_POLYGON: return U_SIZE_WMRPOLYGON;
    case U_WMR_POLYPOLYGON: return U_SIZE_WMRPOLYPOLYGON;
    case U_WMR_RECTANGLE: return U_SIZE_WMRRECTANGLE;
    case U_WMR_ROUNDRECT: return U_SIZE_WMRROUNDRECT;
    case U_WMR_ELLIPSE: return U_SIZE_WMRELLIPSE;
    case U_WMR_ARC: return U_SIZE_WMRARC;
    case U_WMR_PIE: return U_SIZE_WMRPIE;
    case U_WMR_CHORD: return U_SIZE_WMRCHORD;
    case U_WMR_SETPIXEL: return U_SIZE_WMRSETPIXEL;
    case U_WMR_TEXTOUT: return U_SIZE_WMRTEXTOUT;
    case U_WMR_EXTTEXTOUT: return U_SIZE_WMREXTTEXTOUT;
    case U_WMR_PATBLT: return U_SIZE_WMRPATBLT;
    case U_WMR_STRETCHDIB: return U_SIZE_WMRSTRETCHDIB;
    // libuemf reads the fields of the form without a bitmap from both forms.
    case U_WMR_DIBSTRETCHBLT: return U_SIZE_WMRDIBSTRETCHBLT_NOPX;
    case U_WMR_DIBBITBLT: return U_SIZE_WMRDIBBITBLT_NOPX;
    default: return U_SIZE_METARECORD;
    }
}

// Whether a WMF record holds what its own counts and flags announce. libuemf's readers take
// those fields on trust and read at offsets computed from them, so they are checked against
// the record's size before a record reaches the library.
bool WmfRecordHoldsItsFields(std::uint32_t type, const char* p, std::size_t size) {
    // A record shorter than its type's fixed part is refused before any of its fields is read.
    if (size < WmfMinimumSize(type)) return false;
    // Reads an unaligned 16-bit field at a byte offset in the record, widened so that the sums
    // below are compared with size in one type.
    const auto u16 = [p](std::size_t at) { return std::size_t(MetafileGet<std::uint16_t>(p + at)); };
    switch (type) {
    case U_WMR_POLYLINE:
    // The count sits at offset 6 and the 4-byte points start at 8. With 3 points the record needs
    // 8 + 12 = 20 bytes.
    case U_WMR_POLYGON: return 8 + 4 * u16(6) <= size;
    case U_WMR_POLYPOLYGON: {
        const std::size_t polygons = u16(6);
        // The per-polygon counts, 2 bytes each, are checked to lie in the record before the loop
        // reads them.
        if (8 + 2 * polygons > size) return false;
        std::size_t points = 0;
        for (std::size_t k = 0; k < polygons; ++k) points += u16(8 + 2 * k);
        // Polygons of 3 and 4 points need 8 + 2·2 + 4·7 = 40 bytes.
        return 8 + 2 * polygons + 4 * points <= size;
    }
    case U_WMR_TEXTOUT: {
        // The string, padded to a whole word, then the position.
        const int length = MetafileGet<std::int16_t>(p + 6);
        // A negative length is refused. The string is rounded up to whole words, so a length of 5
        // takes 6 bytes and needs 8 + 6 + 4 = 18.
        return length >= 0 && 8 + std::size_t(length + 1) / 2 * 2 + 4 <= size;
    }
    case U_WMR_EXTTEXTOUT: {
        // The position, the length, the options, the rectangle when the options name one, then
        // the string.
        const int length = MetafileGet<std::int16_t>(p + 10);
        // The 8-byte rectangle is counted only when the options carry the opaque or clipped flag.
        // Length 5 with clipping needs 14 + 8 + 5 = 27 bytes, with no padding.
        const std::size_t rect = u16(12) & (U_ETO_OPAQUE | U_ETO_CLIPPED) ? 8 : 0;
        return length >= 0 && 14 + rect + std::size_t(length) <= size;
    }
    // A pattern brush of style BS_PATTERN begins with a 10-byte bitmap header.
    case U_WMR_DIBCREATEPATTERNBRUSH: return u16(6) != U_BS_PATTERN || 10 + 10 <= size;
    default: return true;
    }
}

} // namespace

TMetafileFormat SniffMetafile(const QByteArray& head) {
    // The EMF signature is read at offset 40, so fewer than 44 bytes can never be EMF. EMF is
    // tried first.
    if (head.size() >= 44) {
        const auto type = MetafileGet<std::uint32_t>(head.constData());
        const auto signature = MetafileGet<std::uint32_t>(head.constData() + 40);
        if (type == U_EMR_HEADER && signature == U_ENHMETA_SIGNATURE) return TMetafileFormat::Emf;
    }
    // Only the first four bytes are needed for this test.
    if (head.size() >= 4 && MetafileGet<std::uint32_t>(head.constData()) == 0x9AC6CDD7u)
        return TMetafileFormat::Wmf;
    if (head.size() >= 6) {
        const auto type = MetafileGet<std::uint16_t>(head.constData());
        const auto words = MetafileGet<std::uint16_t>(head.constData() + 2);
        const auto version = MetafileGet<std::uint16_t>(head.constData() + 4);
        // These are the first three 16-bit words of a plain header: the type, the header's length
        // in words, and the version.
        if ((type == 1 || type == 2) && words == 9 && (version == 0x100 || version == 0x300))
            return TMetafileFormat::Wmf;
    }
    return TMetafileFormat::None;
}

bool WalkEmfRecords(const QByteArray& bytes, const TMetafileVisit& visit, QString* error) {
    // Passing the sniff guarantees at least 44 bytes and a header-type first record before any
    // record is read.
    if (SniffMetafile(bytes) != TMetafileFormat::Emf) {
        Fail(error, QStringLiteral("no EMF header"));
        return false;
    }
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    std::size_t count = 0;
    // Each record starts with its 4-byte type and 4-byte size, so fewer than 8 bytes left cannot
    // hold another record.
    while (end - p >= 8) {
        const auto size = MetafileGet<std::uint32_t>(p + 4);
        const auto type = MetafileGet<std::uint32_t>(p);
        // A size of at least 8 makes every step move forward, a multiple of 4 keeps records on
        // 4-byte steps, and the bound keeps the record inside the bytes.
        if (size < 8 || size % 4 != 0 || size > std::size_t(end - p)) {
            Fail(error, QStringLiteral("record %1 of type %2 has the size %3 with %4 bytes left")
                            .arg(count)
                            .arg(type)
                            .arg(size)
                            .arg(end - p));
            return false;
        }
        // The first record is the header, and it must be at least 88 bytes long.
        if (count == 0 && size < 88) {
            Fail(error, QStringLiteral("header record too short"));
            return false;
        }
        // The count is raised before the test, so the 1,000,001st record is the one refused.
        if (++count > kMaxMetafileRecords) {
            Fail(error, QStringLiteral("more than %1 records").arg(kMaxMetafileRecords));
            return false;
        }
        // Types beyond the known ones carry nothing a reader uses; libuemf has no check for them.
        if (type >= 1 && type <= U_EMR_MAX && !U_emf_record_safe(p)) {
            Fail(error, QStringLiteral("record %1 of type %2 is malformed").arg(count - 1).arg(type));
            return false;
        }
        // The end record is visited before stopping. A visitor that stops early also ends the walk
        // with true, not an error.
        if (!visit(TMetafileRecord{type, p, size}) || type == U_EMR_EOF) return true;
        p += size;
    }
    // This is also reached when a few trailing bytes are left that are too short to be a record.
    Fail(error, QStringLiteral("the file ends before its end record"));
    return false;
}

bool WalkWmfRecords(const QByteArray& bytes, U_WMRPLACEABLE* placeable, U_WMRHEADER* header,
                    const TMetafileVisit& visit, QString* error) {
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    U_WMRPLACEABLE place{};
    U_WMRHEADER head{};
    // Fewer than 18 bytes is refused without calling libuemf's header reader.
    const int headerSize = bytes.size() >= 18 ? wmfheader_get(p, end, &place, &head) : 0;
    if (headerSize <= 0 || headerSize > bytes.size()) {
        Fail(error, QStringLiteral("no WMF header"));
        return false;
    }
    // The headers are handed out only once they have been read successfully.
    if (placeable) *placeable = place;
    if (header) *header = head;
    p += headerSize;
    std::size_t count = 0;
    while (p < end) {
        // With fewer than 6 bytes left, the size is taken as 0 so that the test below refuses it.
        const std::size_t size = end - p >= 6 ? U_WMRRECSAFE_get(p, end) : 0;
        // At least 6 bytes makes every step move forward and puts the function number at offset 4
        // inside the record.
        if (size < 6 || size > std::size_t(end - p)) {
            Fail(error, QStringLiteral("record %1 is longer than the bytes left").arg(count));
            return false;
        }
        if (++count > kMaxMetafileRecords) {
            Fail(error, QStringLiteral("more than %1 records").arg(kMaxMetafileRecords));
            return false;
        }
        // Only the low byte of the function number is used as the type, which matches the U_WMR_
        // codes the checks switch on.
        const std::uint32_t type = std::uint8_t(p[4]);
        if (!WmfRecordHoldsItsFields(type, p, size)) {
            Fail(error, QStringLiteral("record %1 of type %2 is malformed").arg(count - 1).arg(type));
            return false;
        }
        if (!visit(TMetafileRecord{type, p, size}) || type == U_WMR_EOF) return true;
        p += size;
    }
    Fail(error, QStringLiteral("the file ends before its end record"));
    return false;
}

// Beyond the cap, the given size is clamped to int's range so the conversion cannot overflow, and
// false is still returned; a width of 1e12 gives INT_MAX. Within the cap, sides are truncated and
// held at no less than 1, so 0.4 or a negative side becomes 1.
bool MetafilePictureSize(double w, double h, QSize* size, QString* error) {
    if (w > kMaxPictureSide || h > kMaxPictureSide) {
        // The size the frame gives, for a caller that tells how large the picture is.
        constexpr double most = std::numeric_limits<int>::max();
        *size = QSize(int(std::min(w, most)), int(std::min(h, most)));
        if (error)
            *error = QStringLiteral("the picture is %1 × %2 pixels, more than %3 a side")
                         .arg(w).arg(h).arg(kMaxPictureSide);
        return false;
    }
    *size = QSize(std::max(1, int(w)), std::max(1, int(h)));
    return true;
}
