#include "render/scale.h"

// The markup language is not built yet: labels are shown as typed.
QString ScaleT::ChangeMemoLetter(const QString& str, int) {
    return str;
}
