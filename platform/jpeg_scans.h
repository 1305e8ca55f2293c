// Counting the scans of a JPEG by its markers, without decoding it. Each scan of a picture of
// several scans is a pass over all its blocks, so their number bounds the time its decoding takes.
#pragma once

#include <QIODevice>

// A JPEG may hold this many scans; one of more is refused before it is decoded. A picture of
// several scans has about ten.
inline constexpr int kMostJpegScans = 500;

// The scans (start-of-scan segments) of the JPEG read from the device's current place, up to its
// end marker or the end of the bytes; the count stops at `most` + 1. Segments are passed over as
// libjpeg passes them, so that every scan it would decode is counted.
int JpegScans(QIODevice& device, int most);
