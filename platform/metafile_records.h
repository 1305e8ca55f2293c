// The front end of metafile reading: recognising EMF and WMF bytes and walking their records,
// each checked with libuemf's safety checks against the bytes that are left before anyone
// reads it.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <uwmf.h>

enum class TMetafileFormat { None, Emf, Wmf };

// The format the bytes start with: EMF by its header record with the " EMF" signature, WMF by
// the placeable key or by a plain header (type 1 or 2, 9 words, version 0x100 or 0x300).
TMetafileFormat SniffMetafile(const QByteArray& head);

// Limits on what a metafile may ask for: its records, the pixels of the picture it is played
// onto, and the pixels written in playing it (the picture's own and each one a record writes, as
// often as it is written). The last two bound the memory and the time a file can take.
inline constexpr std::size_t kMaxMetafileRecords = 1'000'000;
inline constexpr std::int64_t kMaxMetafilePixels = 25'000'000;
inline constexpr std::uint64_t kMaxMetafilePixelsWritten = 200'000'000;

// The size of a picture w x h pixels as the frame gives them (at least 1 x 1); false with the
// reason in *error beyond kMaxPictureSide a side, *size then the size as given.
bool MetafilePictureSize(double w, double h, QSize* size, QString* error);

// A record as the walkers hand it over: its type (EMF: the record type; WMF: the low byte of
// the function number), its first byte and its size in bytes, all within the file.
struct TMetafileRecord {
    std::uint32_t type = 0;
    const char* data = nullptr;
    std::size_t size = 0;
};

// Visits every record from the header (EMF) or the first record after the headers (WMF) to the
// end record, which is visited too; visit returns false to stop early. False with the reason in
// *error when a record is unsafe (longer than the bytes left, shorter than its minimum, counts
// or offsets beyond it), when there are more than kMaxMetafileRecords records, or when the
// bytes end before the end record.
using TMetafileVisit = std::function<bool(const TMetafileRecord&)>;
bool WalkEmfRecords(const QByteArray& bytes, const TMetafileVisit& visit, QString* error);
bool WalkWmfRecords(const QByteArray& bytes, U_WMRPLACEABLE* placeable, U_WMRHEADER* header,
                    const TMetafileVisit& visit, QString* error);

// A value of type T at p, which need not be aligned.
template <class T> T MetafileGet(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
