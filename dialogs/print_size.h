// The printed size of a picture: a share of the page's width, the picture's proportions, no taller
// than the page, and optionally a whole multiple of the picture's own size.
#pragma once

#include <QSize>

// The size in printer pixels of an A x B picture on a PW x PH page at scale percent of the page
// width: w = scale * PW / 100 (truncated), h = w * B / A rounded (halves to even); when h > PH,
// h = PH and w = h * A / B rounded likewise. With multiple, both become k times the picture's,
// k = h div B when the page's height limited the size, else w div A (0 when the page is smaller
// than the picture). 0 x 0 for a picture without width or height.
QSize ComputePrintSize(int A, int B, int PW, int PH, int scale, bool multiple);
