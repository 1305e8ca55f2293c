#include "platform/metafile_records.h"

#include "platform/picture_file.h"

#include <algorithm>
#include <uemf.h>
#include <uemf_safe.h>

namespace {

void Fail(QString* error, const QString& why) {
    if (error) *error = why;
}

} // namespace

TMetafileFormat SniffMetafile(const QByteArray& head) {
    if (head.size() >= 44) {
        const auto type = MetafileGet<std::uint32_t>(head.constData());
        const auto signature = MetafileGet<std::uint32_t>(head.constData() + 40);
        if (type == U_EMR_HEADER && signature == U_ENHMETA_SIGNATURE) return TMetafileFormat::Emf;
    }
    if (head.size() >= 4 && MetafileGet<std::uint32_t>(head.constData()) == 0x9AC6CDD7u)
        return TMetafileFormat::Wmf;
    if (head.size() >= 6) {
        const auto type = MetafileGet<std::uint16_t>(head.constData());
        const auto words = MetafileGet<std::uint16_t>(head.constData() + 2);
        const auto version = MetafileGet<std::uint16_t>(head.constData() + 4);
        if ((type == 1 || type == 2) && words == 9 && (version == 0x100 || version == 0x300))
            return TMetafileFormat::Wmf;
    }
    return TMetafileFormat::None;
}

bool WalkEmfRecords(const QByteArray& bytes, const TMetafileVisit& visit, QString* error) {
    if (SniffMetafile(bytes) != TMetafileFormat::Emf) {
        Fail(error, QStringLiteral("no EMF header"));
        return false;
    }
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    std::size_t count = 0;
    while (end - p >= 8) {
        const auto size = MetafileGet<std::uint32_t>(p + 4);
        const auto type = MetafileGet<std::uint32_t>(p);
        if (size < 8 || size % 4 != 0 || size > std::size_t(end - p)) {
            Fail(error, QStringLiteral("record %1 of type %2 has the size %3 with %4 bytes left")
                            .arg(count)
                            .arg(type)
                            .arg(size)
                            .arg(end - p));
            return false;
        }
        if (count == 0 && size < 88) {
            Fail(error, QStringLiteral("header record too short"));
            return false;
        }
        if (++count > kMaxMetafileRecords) {
            Fail(error, QStringLiteral("more than %1 records").arg(kMaxMetafileRecords));
            return false;
        }
        // Types beyond the known ones carry nothing a reader uses; libuemf has no check for them.
        if (type >= 1 && type <= U_EMR_MAX && !U_emf_record_safe(p)) {
            Fail(error, QStringLiteral("record %1 of type %2 is malformed").arg(count - 1).arg(type));
            return false;
        }
        if (!visit(TMetafileRecord{type, p, size}) || type == U_EMR_EOF) return true;
        p += size;
    }
    Fail(error, QStringLiteral("the file ends before its end record"));
    return false;
}

bool WalkWmfRecords(const QByteArray& bytes, U_WMRPLACEABLE* placeable, U_WMRHEADER* header,
                    const TMetafileVisit& visit, QString* error) {
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    U_WMRPLACEABLE place{};
    U_WMRHEADER head{};
    const int headerSize = bytes.size() >= 18 ? wmfheader_get(p, end, &place, &head) : 0;
    if (headerSize <= 0 || headerSize > bytes.size()) {
        Fail(error, QStringLiteral("no WMF header"));
        return false;
    }
    if (placeable) *placeable = place;
    if (header) *header = head;
    p += headerSize;
    std::size_t count = 0;
    while (p < end) {
        const std::size_t size = end - p >= 6 ? U_WMRRECSAFE_get(p, end) : 0;
        if (size < 6 || size > std::size_t(end - p)) {
            Fail(error, QStringLiteral("record %1 is longer than the bytes left").arg(count));
            return false;
        }
        if (++count > kMaxMetafileRecords) {
            Fail(error, QStringLiteral("more than %1 records").arg(kMaxMetafileRecords));
            return false;
        }
        const std::uint32_t type = std::uint8_t(p[4]);
        if (!visit(TMetafileRecord{type, p, size}) || type == U_WMR_EOF) return true;
        p += size;
    }
    Fail(error, QStringLiteral("the file ends before its end record"));
    return false;
}

bool MetafilePictureSize(double w, double h, QSize* size, QString* error) {
    if (w > kMaxPictureSide || h > kMaxPictureSide) {
        if (error)
            *error = QStringLiteral("the picture is %1 × %2 pixels, more than %3 a side")
                         .arg(w).arg(h).arg(kMaxPictureSide);
        return false;
    }
    *size = QSize(std::max(1, int(w)), std::max(1, int(h)));
    return true;
}
