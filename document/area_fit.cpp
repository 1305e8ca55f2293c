#include "document/area_fit.h"

#include <algorithm>

TAreaFit FitAreaSize(int StoredWidth, int StoredHeight, bool KeepStoredSize, int AvailableWidth,
                     int AvailableHeight, int GraphHeight) {
    TAreaFit fit;
    fit.OutOfRange = StoredWidth < MinAreaSize || StoredWidth > MaxAreaWidth ||
                     StoredHeight < MinAreaSize || StoredHeight > MaxAreaHeight;
    const int availW = std::clamp(AvailableWidth, MinAreaSize, MaxAreaWidth);
    const int availH = std::clamp(AvailableHeight, MinAreaSize, MaxAreaHeight);
    // A size the fit could have given is kept exactly, so that opening and saving a project
    // again and again never moves its graph size or view.
    const bool fits = StoredWidth <= availW && StoredHeight <= availH &&
                      std::min(StoredWidth, StoredHeight) <= std::max(GraphHeight, MinAreaSize);
    if (!fit.OutOfRange && (KeepStoredSize || fits)) {
        fit.Width = StoredWidth;
        fit.Height = StoredHeight;
        return fit;
    }
    // A side of 0 or less gives no ratio: the nearest size in range stands in for it.
    const bool sized = StoredWidth > 0 && StoredHeight > 0;
    const Extended ratio =
        sized ? Extended(StoredWidth) / StoredHeight
              : Extended(std::clamp(StoredWidth, MinAreaSize, MaxAreaWidth)) /
                    std::clamp(StoredHeight, MinAreaSize, MaxAreaHeight);
    int h = availH;
    int w = int(Round(h * ratio));
    while (h > MinAreaSize && (w > availW || std::min(w, h) > GraphHeight)) {
        --h;
        w = int(Round(h * ratio));
    }
    fit.Width = std::clamp(w, MinAreaSize, availW);
    fit.Height = h;
    fit.FactorX = StoredWidth > 0 ? Extended(fit.Width) / StoredWidth : 1;
    fit.FactorY = StoredHeight > 0 ? Extended(fit.Height) / StoredHeight : 1;
    return fit;
}
