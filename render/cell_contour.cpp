#include "render/cell_contour.h"

#include "coords/view_coord.h"

#include <cmath>
#include <cstdlib>

namespace {

struct Cell {
    TconnectLines& lines;
    const CellCorners& k;
    int x0, y0, x1, y1; // output pixels of the left, top, right and bottom edges
    bool screen;        // PrintMagnification is 1

    // CellInterpolate(A, B). On screen it is 1 exactly where A / (A - B), clamped to 0..1 with
    // NaN as 1 and A = B as 0.5, exceeds 0.5: no clamping needed, nor a call.
    int Cut(Extended A, Extended B) const {
        if (screen) return A != B && !(A / (A - B) <= 0.5L) ? 1 : 0;
        return CellInterpolate(A, B);
    }

    void Segment(int ax, int ay, int bx, int by) { lines.Add(TPoint(ax, ay), TPoint(bx, by)); }

    void CellLeftRightPiece() {
        Segment(x0, y0 + Cut(k.top[0], k.bottom[0]), x1, y0 + Cut(k.top[1], k.bottom[1]));
    }
    void CellTopBottomPiece() {
        Segment(x0 + Cut(k.bottom[0], k.bottom[1]), y1, x0 + Cut(k.top[0], k.top[1]), y0);
    }
    void CutTL() {
        Segment(x0 + Cut(k.top[0], k.top[1]), y0, x0, y0 + Cut(k.top[0], k.bottom[0]));
    }
    void CutTR() {
        Segment(x1 - Cut(k.top[1], k.top[0]), y0, x1, y0 + Cut(k.top[1], k.bottom[1]));
    }
    void CutBL() {
        Segment(x0 + Cut(k.bottom[0], k.bottom[1]), y1, x0, y1 - Cut(k.bottom[0], k.top[0]));
    }
    void CutBR() {
        Segment(x1 - Cut(k.bottom[1], k.bottom[0]), y1, x1, y1 - Cut(k.bottom[1], k.top[1]));
    }

    // The cut of the one corner whose sign is s.
    void CellCornerPiece(int s) {
        if (k.sTL == s)
            CutTL();
        else if (k.sTR == s)
            CutTR();
        else if (k.sBL == s)
            CutBL();
        else
            CutBR();
    }

    // No zero: one corner against three, a saddle, or the line through two opposite edges, by
    // which corners are positive.
    void NoZero() {
        const int plus = (k.sTL > 0) | (k.sTR > 0) << 1 | (k.sBL > 0) << 2 | (k.sBR > 0) << 3;
        switch (plus) {
        case 0b0001:
        case 0b1110: CutTL(); break;
        case 0b0010:
        case 0b1101: CutTR(); break;
        case 0b0100:
        case 0b1011: CutBL(); break;
        case 0b1000:
        case 0b0111: CutBR(); break;
        case 0b0000:
        case 0b1111:
        case 0b1001:
        case 0b0110: CellOddCornerPiece(); break;
        case 0b0101:
        case 0b1010: CellTopBottomPiece(); break;
        default: CellLeftRightPiece(); break;
        }
    }

    // A saddle: the diagonal pair with the larger product keeps its corners apart.
    void CellOddCornerPiece() {
        if (std::fabs(k.top[0] * k.bottom[1]) > std::fabs(k.bottom[0] * k.top[1])) {
            CutTL();
            CutBR();
        } else {
            CutTR();
            CutBL();
        }
    }

    void OneZero() {
        const int sum = k.sTL + k.sTR + k.sBL + k.sBR;
        if (std::abs(sum) == 3) {
            CellTouchPiece();
            return;
        }
        if (k.sBL * k.sTR + k.sBR * k.sTL > 0)
            CellCornerPiece(-sum);
        else if (k.sBL * k.sBR + k.sTL * k.sTR < 0)
            CellTopBottomPiece();
        else
            CellLeftRightPiece();
    }

    // One zero corner, the other three of one sign: the curve touches the cell at the zero.
    void CellTouchPiece() {
        struct Corner {
            int x, y;
            Extended v;
            int s;
        };
        const Corner c[4] = {{x0, y1, k.bottom[0], k.sBL},
                             {x1, y1, k.bottom[1], k.sBR},
                             {x0, y0, k.top[0], k.sTL},
                             {x1, y0, k.top[1], k.sTR}};
        int zero = 0, m = -1, L = 0;
        for (int i = 0; i < 4; ++i) {
            if (c[i].s == 0) zero = i;
            else if (m < 0 || std::fabs(c[i].v) < std::fabs(c[m].v)) m = i;
            if (std::fabs(c[i].v) > std::fabs(c[L].v)) L = i;
        }
        // Indices 0 BL, 1 BR, 2 TL, 3 TR: the diagonal partner of i is 3 - i.
        if (L == 3 - zero) return;
        Segment(c[zero].x, c[zero].y, c[m].x, c[m].y);
    }

    void CellZeroCornerPieces() {
        // The left and the top edge belong to the neighbouring cells.
        const bool leftEdge = k.sTL == 0 && k.sBL == 0;
        const bool topEdge = k.sTL == 0 && k.sTR == 0;
        if (!leftEdge && !topEdge) {
            const TPoint corners[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
            const int signs[4] = {k.sTL, k.sTR, k.sBL, k.sBR};
            TPoint ends[2];
            int n = 0;
            for (int i = 0; i < 4; ++i)
                if (signs[i] == 0) ends[n++] = corners[i];
            lines.Add(ends[0], ends[1]);
        }
        if (k.sBL * k.sBR < 0 || k.sTL * k.sTR < 0)
            CellTopBottomPiece();
        else if (k.sBL * k.sTL < 0 || k.sBR * k.sTR < 0)
            CellLeftRightPiece();
    }
};

} // namespace

int CellInterpolate(Extended A, Extended B) {
    Extended t = A == B ? 0.5L : A / (A - B);
    if (std::isnan(t) || t > 1) t = 1;
    if (t < 0) t = 0;
    // Round(M |t|) as ScaleByResolution gives it, for the small range of M |t|: on screen
    // (M = 1) a comparison, with a half going to the even 0; magnified, lrint rounds halves to
    // even as Round does.
    if (PrintMagnification == 1) return t > 0.5L ? 1 : 0;
    return static_cast<int>(std::lrint(PrintMagnification * std::fabs(t)));
}

void DrawCellContour(TconnectLines& Lines, int col, int row, const CellCorners& k) {
    const bool screen = PrintMagnification == 1;
    const auto scaled = [screen](int v) { return screen ? v : ScaleByResolution(v); };
    Cell cell{Lines,           k, scaled(col), scaled(row), scaled(col + 1), scaled(row + 1),
              screen};
    const int zeros = (k.sTL == 0) + (k.sTR == 0) + (k.sBL == 0) + (k.sBR == 0);
    switch (zeros) {
    case 0: cell.NoZero(); break;
    case 1: cell.OneZero(); break;
    case 2: cell.CellZeroCornerPieces(); break;
    case 3:
        if (k.sBL != 0 || k.sTR != 0)
            cell.Segment(cell.x1, cell.y1, cell.x0, cell.y0);
        else
            cell.Segment(cell.x0, cell.y1, cell.x1, cell.y0);
        break;
    default: cell.Segment(cell.x0, cell.y1, cell.x1, cell.y1); break;
    }
}
